#include "chart/file_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>

namespace zeltra {
namespace {

namespace fs = std::filesystem;

// Raw on-disk names: "テスト.wav" and the folder "音" in CP932, "한.wav" in CP949. The half-width
// "ｱｲｳｴ.wav" in CP932 is also strict EUC-KR, and by itself reads as "굉낫.wav".
const std::string kShiftJisFile = "\x83\x65\x83\x58\x83\x67.wav";
const std::string kAmbiguousFile = "\xB1\xB2\xB3\xB4.wav";
const std::string kShiftJisFolder = "\x89\xB9";
const std::string kShiftJisInner = "\x83\x65.wav";
const std::string kKoreanFile = "\xC7\xD1.wav";

class FileLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        root_ = fs::temp_directory_path() /
                ("zeltra_file_lookup_" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(root_);
        for (const std::string& file : std::initializer_list<std::string>{
                 "Sound.WAV", "BGA/Intro.bmp", "DRUM.wav", "HAT.wav", "Hat.wav", "hat.WAV",
                 kShiftJisFile, kShiftJisFolder + "/" + kShiftJisInner, kKoreanFile,
                 kAmbiguousFile})
            Touch(file);
        fs::create_directories(root_ / "bgm.wav");
        fs::create_directories(root_ / "drum.wav");
    }

    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void Touch(const std::string& relative) {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

    fs::path root_;
};

TEST_F(FileLookupTest, FindsRealSpelling) {
    const struct {
        std::string name;
        std::optional<std::string> found; // relative to the folder, "/" between components
    } cases[] = {
        {"Sound.WAV", "Sound.WAV"},
        {"sound.wav", "Sound.WAV"},
        {"SOUND.wav", "Sound.WAV"},
        {"BGA\\Intro.bmp", "BGA/Intro.bmp"},
        {"bga\\intro.BMP", "BGA/Intro.bmp"},
        {"bga/intro.bmp", "BGA/Intro.bmp"},
        {"\\\\bga\\\\/intro.bmp", "BGA/Intro.bmp"},
        {"bga\\..\\sound.wav", "BGA/../Sound.WAV"},
        {".\\SOUND.wav", "./Sound.WAV"},
        {"テスト.wav", kShiftJisFile},
        {"テスト.WAV", kShiftJisFile},
        {"音\\テ.wav", kShiftJisFolder + "/" + kShiftJisInner},
        {"한.wav", kKoreanFile},
        {"ｱｲｳｴ.wav", kAmbiguousFile},
        {"굉낫.WAV", kAmbiguousFile},
        // Several spellings: the one written wins, else the first in sorted order.
        {"Hat.wav", "Hat.wav"},
        {"hat.WAV", "hat.WAV"},
        {"hAt.wav", "HAT.wav"},
        // A folder of the same name is passed over for the file.
        {"drum.wav", "DRUM.wav"},
        {"missing.wav", std::nullopt},
        {"nowhere\\intro.bmp", std::nullopt},
        {"sound.wav\\intro.bmp", std::nullopt},
        {"bga", std::nullopt},
        {"BGA\\", std::nullopt},
        {"bgm.wav", std::nullopt},
        {"bga\\..", std::nullopt},
        {"", std::nullopt},
        {"\\/", std::nullopt},
    };
    ChartFileFinder finder(root_);
    for (const auto& c : cases) {
        const std::optional<fs::path> found = finder.Find(c.name);
        if (c.found)
            EXPECT_EQ(found, std::optional<fs::path>(root_ / *c.found)) << c.name;
        else
            EXPECT_EQ(found, std::nullopt) << c.name;
    }
}

TEST_F(FileLookupTest, ReadsEachFolderOncePerFinder) {
    ChartFileFinder finder(root_);
    ASSERT_EQ(finder.Find("sound.wav"), root_ / "Sound.WAV");
    Touch("Late.wav");
    // The listing taken above still stands for this finder (one finder serves one chart load).
    EXPECT_EQ(finder.Find("late.wav"), std::nullopt);
    EXPECT_EQ(finder.Find("Late.wav"), std::nullopt);
    EXPECT_EQ(ChartFileFinder(root_).Find("late.wav"), root_ / "Late.wav");
}

TEST_F(FileLookupTest, MissingFolderMatchesNothing) {
    ChartFileFinder finder(root_ / "gone");
    EXPECT_EQ(finder.Find("sound.wav"), std::nullopt);
    // The kernel, unlike Windows, does not step over a missing folder with "..".
    EXPECT_EQ(finder.Find("..\\Sound.WAV"), std::nullopt);
}

} // namespace
} // namespace zeltra
