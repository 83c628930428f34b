/*
 * Checks the button pictures in two ways: the built PNG files themselves, each loaded by name both
 * as a raw image and through ButtonPicture, and the search for their folder, run against small
 * directory trees made for the purpose. Both parts are table-driven, so a new picture or folder
 * layout is one more row.
 */
#include "app/button_pictures.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zeltra {
namespace {

struct PictureCase {
    const char* name;
    int size;
};

class ShippedPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ShippedPicture, IsBuiltWithItsSizeAndATransparentBackground) {
    const PictureCase& c = GetParam();
    const std::string folder = ButtonPictureFolder();
    // Must hold before the comparison below, since canonical throws on a path that does not exist.
    ASSERT_FALSE(folder.empty());
    // The build tree's folder, found from the test program's place in it.
    EXPECT_EQ(std::filesystem::canonical(folder),
              std::filesystem::canonical(ZELTRA_BINARY_DIR "/resources/icons"));

    // The name is appended directly, so the folder has to end in a slash.
    const QImage image(QString::fromStdString(folder + c.name + ".png"));
    ASSERT_FALSE(image.isNull()) << c.name;
    EXPECT_EQ(image.size(), QSize(c.size, c.size));
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(0, c.size - 1)), 0) << "a corner shows the button face";
    // Mostly opaque pixels, counted so that the smoothed edges of a thin ring count too.
    int shown = 0;
    // Alpha 128 is half opaque. A 24 by 24 picture needs more than 576 / 10 = 57 such pixels, a 16
    // by 16 one more than 25.
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x)
            shown += qAlpha(image.pixel(x, y)) >= 128;
    EXPECT_GT(shown, c.size * c.size / 10) << "the picture shows something";

    const QPixmap picture = ButtonPicture(c.name);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(c.size, c.size));
}

// The last argument names each test after its picture; gtest accepts only letters, digits and
// underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ShippedPicture,
    ::testing::Values(PictureCase{"cmdOpen", 24}, PictureCase{"cmdReload", 24},
                      PictureCase{"chkPlaylist", 24}, PictureCase{"chkUserPlay", 24},
                      PictureCase{"cmdRecLoad", 24}, PictureCase{"cmdRecSave", 24},
                      PictureCase{"cmdRew", 24}, PictureCase{"cmdFF", 24},
                      PictureCase{"imgIcons0", 24}, PictureCase{"imgIcons1", 24},
                      PictureCase{"imgIcons3", 24}, PictureCase{"imgIcons4", 24},
                      PictureCase{"imgIcons5", 24}, PictureCase{"zeltrix", 32},
                      PictureCase{"zeltrix16", 16}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(ButtonPicture, MissingPictureIsNull) {
    // A name absent from the table above gives a null pixmap, as the empty name does.
    EXPECT_TRUE(ButtonPicture("imgIcons2").isNull());
    EXPECT_TRUE(ButtonPicture("").isNull());
}

TEST(ButtonPicture, ProgramIconHasBothSizes) {
    // The list compares in order, so 16 has to come before 32.
    EXPECT_EQ(ProgramIcon().availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
}

struct FolderCase {
    const char* name;
    std::vector<std::string> made; // folders made below the temporary root
    std::string expected;          // below the root, "" for none found
};

class PictureFolder : public ::testing::TestWithParam<FolderCase> {};

// Each case gets an empty root of its own, with "app" standing for the executable's folder, so
// folders made for one case cannot be found by another.
TEST_P(PictureFolder, IsFoundBesideTheExecutable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    ASSERT_TRUE(QDir(dir.path()).mkdir("app"));
    for (const std::string& folder : GetParam().made)
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromStdString(folder)));
    // For "build_tree" this is root + "/resources/icons/", closing slash included; when nothing is
    // found it stays empty, without the root.
    const std::string expected =
        GetParam().expected.empty() ? "" : root + "/" + GetParam().expected + "/";
    EXPECT_EQ(ButtonPictureFolder(root + "/app"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PictureFolder,
    ::testing::Values(FolderCase{"none", {}, ""}, FolderCase{"beside", {"app/icons"}, "app/icons"},
                      FolderCase{"in_resources", {"app/resources/icons"}, "app/resources/icons"},
                      FolderCase{"build_tree", {"resources/icons"}, "resources/icons"},
                      FolderCase{"installed", {"share/zeltrix/icons"}, "share/zeltrix/icons"},
                      FolderCase{
                          "beside_comes_first", {"resources/icons", "app/icons"}, "app/icons"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

} // namespace
} // namespace zeltra
