// The INI module: reading values as the settings rely on, writing them in place, at the end of
// their section or in a new section, every other byte kept; saving whole or not at all.

#include "config/ini_file.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace zeltra {
namespace {

using namespace std::string_literals;

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(IniFile, GetStringReadsAsTheSettingsExpect) {
    const std::string longValue(200, 'x');
    const struct {
        std::string text;
        const char* section;
        const char* key;
        std::string expected; // the fallback is "fb"
    } cases[] = {
        {"[A]\r\nk=v\r\n", "A", "k", "v"},
        {"[Setting]\nHiSpeed=2\n", "SETTING", "hispeed", "2"}, // any case
        {"[ A ]\n \t k \t= v v \t\n", "A", "k", "v v"},        // blanks around
        {"[A]\rk=1\rj=w", "A", "j", "w"},                      // CR ends, none at the end
        {"[A]\nk=a=b\n", "A", "k", "a=b"},                     // the first "=" splits
        {"[A]\nk=\n", "A", "k", ""},                           // empty, not absent
        {"[A]\nk=" + longValue + "\n", "A", "k", longValue.substr(0, 127)},
        {"[A]\nk=ab\0cd\n"s, "A", "k", "ab"},         // ends at NUL
        {"\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},    // byte-order mark
        {"[A]\nk=1\nk=2\n[A]\nk=3\n", "A", "k", "1"}, // the first counts
        {"[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
        {"[A]\nk=1\n", "A", "j", "fb"},   // no such key
        {"[A]\nk=1\n", "B", "k", "fb"},   // no such section
        {"k=1\n[A]\n", "A", "k", "fb"},   // before any section
        {"[A]\n;k=1\n", "A", "k", "fb"},  // a comment
        {"[A\nk=1\n", "A", "k", "fb"},    // not a section line
        {"[A]\nk 1\n", "A", "k 1", "fb"}, // no "="
        {"", "A", "k", "fb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const IniFile ini(c.text);
        EXPECT_EQ(ini.GetString(c.section, c.key, "fb"), c.expected);
        EXPECT_EQ(ini.Text(), c.text) << "reading changes nothing";
    }
}

TEST(IniFile, SetStringReplacesInPlaceAndAppendsWhatIsNew) {
    const struct {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        // In place: the key's own spelling and spacing stay, and so does every other line.
        {"; c\r\n[setting]\r\nHISPEED = 1 \r\nx=1\r\n", "Setting", "HiSpeed", "2",
         "; c\r\n[setting]\r\nHISPEED = 2\r\nx=1\r\n"},
        // After the section's last key; what leads into the next section stays with it.
        {"[A]\r\nx=1\r\n\r\n; next\r\n[B]\r\ny=2\r\n", "A", "k", "v",
         "[A]\r\nx=1\r\nk=v\r\n\r\n; next\r\n[B]\r\ny=2\r\n"},
        {"[A]\n; only a comment\n", "A", "k", "v", "[A]\nk=v\n; only a comment\n"},
        {"[A]\nk=1\n[A]\n", "A", "j", "2", "[A]\nk=1\nj=2\n[A]\n"},
        // A new section at the end, with the file's own line ends.
        {"[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        {"[A]\rx=1\r", "B", "k", "v", "[A]\rx=1\r[B]\rk=v\r"},
        {"", "A", "k", "v", "[A]\r\nk=v\r\n"},
        {"[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
        {"junk", "A", "k", "v", "junk\r\n[A]\r\nk=v\r\n"},
        // A value is one line.
        {"[A]\n", "A", "k", "a\r\nb", "[A]\nk=a\n"},
        {"[A]\nk=old\n", "A", "k", "", "[A]\nk=\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        IniFile ini(c.before);
        ini.SetString(c.section, c.key, c.value);
        EXPECT_EQ(ini.Text(), c.after);
        EXPECT_EQ(IniFile(ini.Text()).GetString(c.section, c.key, "fb"),
                  std::string(c.value).substr(0, std::string(c.value).find('\r')));
    }
}

TEST(IniFile, BadInputIsKeptByteForByteAndStillWritable) {
    std::mt19937 random(7);
    std::string junk(1 << 20, '\0');
    for (char& c : junk)
        c = static_cast<char>(random());
    const std::string inputs[] = {
        junk,
        std::string(3 << 20, 'k') + "=v\n[A]\nk=1",       // one very long line
        std::string(1 << 20, '\0') + "\n[A]\r\n\0=\0\r"s, // NUL bytes
        [] {
            std::string many;
            for (int i = 0; i < 200000; ++i)
                many += "[S" + std::to_string(i % 7) + "]\nkey" + std::to_string(i) + "=x\r";
            return many;
        }(),
    };
    for (const std::string& input : inputs) {
        IniFile ini(input);
        EXPECT_EQ(ini.Text(), input);
        ini.SetString("Setting", "Sleep", "5");
        ini.SetString("S3", "key3", "new");
        const IniFile again(ini.Text());
        EXPECT_EQ(again.GetString("setting", "sleep", ""), "5");
        EXPECT_EQ(again.GetString("S3", "KEY3", ""), "new");
        EXPECT_LE(again.GetString("A", "k", "").size(), kIniValueLimit);
    }
}

TEST(IniFile, SaveReplacesTheFileWholeAndKeepsItsPermissions) {
    test::TempDir dir;
    const auto path = dir.path() / "zeltrix.ini";
    EXPECT_EQ(IniFile::ReadFile(path)->Text(), "") << "a missing file reads as an empty one";

    IniFile ini("[A]\nk=1\n");
    ASSERT_TRUE(ini.Save(path));
    ::chmod(path.c_str(), 0640);
    ini.SetString("A", "k", "2");
    ASSERT_TRUE(ini.Save(path));
    EXPECT_EQ(Slurp(path), "[A]\nk=2\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // Through a symbolic link: the file it names changes, the link stays.
    const auto link = dir.path() / "link.ini";
    std::filesystem::create_symlink(path, link);
    ini.SetString("A", "k", "3");
    ASSERT_TRUE(ini.Save(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Slurp(path), "[A]\nk=3\n");

    // Nothing but the two is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    EXPECT_FALSE(ini.Save(dir.path() / "no-such-folder" / "zeltrix.ini"));
}

TEST(IniFile, AFailedSaveLeavesTheOldFile) {
    test::TempDir dir;
    const auto path = dir.path() / "zeltrix.ini";
    const std::string old = "[A]\nk=old\n";
    ASSERT_TRUE(IniFile(old).Save(path));

    bool written = true;
    {
        const test::FileSizeLimit full(16);
        ASSERT_TRUE(full.active());
        written = IniFile("[A]\nk=" + std::string(100, 'n') + "\n").Save(path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Slurp(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "the temporary file is gone";

    // What is there but cannot be read as a file is not a settings file to replace.
    std::filesystem::create_directory(dir.path() / "folder.ini");
    EXPECT_FALSE(IniFile::ReadFile(dir.path() / "folder.ini"));
}

} // namespace
} // namespace zeltra
