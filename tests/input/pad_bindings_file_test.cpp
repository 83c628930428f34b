/*
 * Saves pad bindings to a temporary folder, loads them back and compares, then feeds the parser
 * damaged text and the loader paths that hold no usable file. A load result carries three things
 * that the tests check separately: whether a bindings file was found, the bindings read from it,
 * and one message for each line that was skipped.
 */
#include "input/pad_bindings_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

const std::string kGuid = "030000005e0400008e02000014010000";

TEST(PadBindingsFileTest, RoundTripKeepsEveryKindOfBinding) {
    PadBindings bindings;
    bindings.Bind(kGuid, {PadInputKind::Button, 3, 0}, {11, PadCommand::None});
    bindings.Bind(kGuid, {PadInputKind::Axis, 0, 0}, {16, PadCommand::None});
    bindings.Bind(kGuid, {PadInputKind::Axis, 2, -1}, {26, PadCommand::None});
    // Both ways of axis 2 go to lane 26, so the file has to keep two inputs that share one target
    // as two bindings.
    bindings.Bind(kGuid, {PadInputKind::Axis, 2, 1}, {26, PadCommand::None});
    bindings.Bind("03000000D0160000600A000000000000", {PadInputKind::Hat, 1, kHatLeft},
                  {0, PadCommand::HiSpeedDown});
    // Adding the command's value to 10 gives each command a button of its own, clear of button 3
    // bound above.
    for (PadCommand command : {PadCommand::Play, PadCommand::Stop, PadCommand::Next,
                               PadCommand::Previous, PadCommand::HiSpeedUp})
        bindings.Bind(kGuid, {PadInputKind::Button, 10 + static_cast<int>(command), 0},
                      {0, command});

    test::TempDir dir;
    const auto path = dir.path() / kPadConfigFileName;
    ASSERT_TRUE(SavePadBindings(path, bindings));
    const PadBindingsLoad load = LoadPadBindings(path);
    EXPECT_TRUE(load.found);
    EXPECT_TRUE(load.problems.empty());
    EXPECT_EQ(load.bindings, bindings);
}

TEST(PadBindingsFileTest, ADamagedFileLoadsWhatItCanAndNamesTheRest) {
    const std::string text = "# a comment\n"
                             "\n" +
                             kGuid + " button 3 lane 11\n" + kGuid + " button 3 lane 99\n" + kGuid +
                             " axis\n" + "nothex button 1 lane 12\n" + kGuid +
                             " hat 0 sideways lane 12\n" + kGuid + " button 4 command dance\n" +
                             kGuid + " axis 0 lane 16 extra\n" + kGuid.substr(0, 20);
    const PadBindingsLoad load = ParsePadBindings(text);
    PadBindings expected;
    expected.Bind(kGuid, {PadInputKind::Button, 3, 0}, {11, PadCommand::None});
    // Button 3 keeps lane 11: the later line that names lane 99 is dropped whole and does not
    // disturb the earlier binding.
    EXPECT_EQ(load.bindings, expected);
    ASSERT_EQ(load.problems.size(), 7u);
    EXPECT_EQ(load.problems[0], "  Err: zxpadcnf.txt line 4 is no binding; it is skipped.");
    EXPECT_EQ(load.problems[6], "  Err: zxpadcnf.txt line 10 is no binding; it is skipped.");
}

TEST(PadBindingsFileTest, MissingOrNoTextFileLoadsNothing) {
    test::TempDir dir;
    const PadBindingsLoad missing = LoadPadBindings(dir.path() / kPadConfigFileName);
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(missing.problems.empty());

    const PadBindingsLoad folder = LoadPadBindings(dir.path());
    EXPECT_FALSE(folder.found);

    // The explicit length keeps the zero byte inside the string; without it the text would end
    // after its first byte.
    const std::string junk("\x01\x00\xff\x10zz", 6);
    const PadBindingsLoad binary = LoadPadBindings(dir.Write(kPadConfigFileName, junk));
    // A binary file also counts as not found, but unlike a missing one it leaves a message.
    EXPECT_FALSE(binary.found);
    ASSERT_EQ(binary.problems.size(), 1u);
    EXPECT_NE(binary.problems[0].find("is no bindings file"), std::string::npos);
    EXPECT_TRUE(binary.bindings.Empty());
}

TEST(PadInputNameTest, Names) {
    struct Case {
        PadInput input;
        const char* name;
    };
    const Case cases[] = {
        {{PadInputKind::Button, 3, 0}, "Pad 1 Button 3"},
        {{PadInputKind::Axis, 0, 1}, "Pad 1 Axis 0 +"},
        {{PadInputKind::Axis, 2, -1}, "Pad 1 Axis 2 -"},
        {{PadInputKind::Axis, 0, 0}, "Pad 1 Axis 0"},
        {{PadInputKind::Hat, 0, kHatUp}, "Pad 1 Hat 0 Up"},
        {{PadInputKind::Hat, 1, kHatLeft}, "Pad 1 Hat 1 Left"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadInputName(1, c.input), c.name);
}

} // namespace
} // namespace zeltra
