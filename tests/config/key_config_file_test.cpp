/*
 * Checks that the key table survives a trip through its file and that damaged, short or missing
 * files lead to a defined table. The tests build the expected bytes themselves and compare them
 * with the raw file, so the on-disk layout is pinned apart from the code that loads and saves it.
 * Loading is lenient and fills the table in each case tried, while a separate check gives the
 * reason a file should not be relied on. Saving is tested for leaving the old file intact when it
 * fails.
 */
#include "config/key_config_file.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zeltra {
namespace {

// Low byte first whatever the host's byte order: lane 11 becomes 0x0b 0x00. The cast to unsigned
// keeps the shift well defined for negative values such as -1, which gives 0xff 0xff.
std::string Bytes(const KeyTable& table) {
    std::string bytes;
    for (int16_t value : table) {
        const auto word = static_cast<uint16_t>(value);
        bytes += static_cast<char>(word & 0xff);
        bytes += static_cast<char>(word >> 8);
    }
    return bytes;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry a lane, spread over the whole table.
KeyTable AllLanes() {
    KeyTable table{};
    for (size_t k = 0; k < table.size(); ++k)
        table[k] = kKeyLanes[k % kKeyLanes.size()];
    return table;
}

class KeyConfigFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Uses dir, so it must be declared after it; members are initialized in order of declaration.
    std::filesystem::path file = dir.path() / kKeyConfigFileName;
    KeyTable table = AllLanes(); // anything a load must overwrite
};

TEST_F(KeyConfigFileTest, DefaultBindingsAreTheDocumentedSeventeen) {
    const std::pair<int, int> bindings[] = {
        {90, 11}, {83, 12}, {88, 13}, {68, 14}, {67, 15},  {70, 18}, {86, 19},  {16, 16}, {32, 16},
        {78, 21}, {74, 22}, {77, 23}, {75, 24}, {188, 25}, {76, 28}, {190, 29}, {13, 26},
    };
    KeyTable expected{};
    // The key code is the index and the lane the value, so {90, 11} sets entry 90 to 11. Two codes
    // may share a lane, as 16 and 32 do; codes not listed stay 0.
    for (const auto& [code, lane] : bindings)
        expected[static_cast<size_t>(code)] = static_cast<int16_t>(lane);
    EXPECT_EQ(DefaultKeyTable(), expected);
}

TEST_F(KeyConfigFileTest, ASavedTableLoadsBackIdentical) {
    for (const KeyTable& saved : {AllLanes(), DefaultKeyTable(), KeyTable{}}) {
        ASSERT_TRUE(SaveKeyConfig(file, saved));
        EXPECT_EQ(ReadAll(file), Bytes(saved)); // 512 bytes, little-endian, no header
        KeyTable loaded = DefaultKeyTable();
        EXPECT_TRUE(LoadKeyConfig(file, loaded));
        EXPECT_EQ(loaded, saved);
    }
}

TEST_F(KeyConfigFileTest, NoReadableFileGivesTheDefaults) {
    const std::filesystem::path missing = dir.path() / "none" / kKeyConfigFileName;
    const std::filesystem::path folder = dir.path() / "folder";
    std::filesystem::create_directories(folder);
    for (const auto& path : {missing, folder}) {
        // Refilled on each pass, so the defaults found afterwards must come from the failed load
        // itself.
        table = AllLanes();
        EXPECT_FALSE(LoadKeyConfig(path, table)) << path;
        EXPECT_EQ(table, DefaultKeyTable()) << path;
    }
}

TEST_F(KeyConfigFileTest, AShortFileLeavesTheRestZero) {
    const KeyTable full = AllLanes();
    const std::string bytes = Bytes(full);
    struct ShortCase {
        size_t size;
        size_t entries; // whole entries read; an odd last byte is none
    };
    // Size 7 holds three whole entries and one spare byte, so entries 0 to 2 are read and the rest
    // are 0. Even an empty file loads as true with a zero table, unlike a missing one, which gives
    // false and the defaults.
    for (const ShortCase c : {ShortCase{0, 0}, {1, 0}, {2, 1}, {7, 3}, {300, 150}, {511, 255}}) {
        dir.Write(kKeyConfigFileName, bytes.substr(0, c.size));
        // Starting from bound keys shows that the load clears the entries the file does not reach.
        table = DefaultKeyTable();
        EXPECT_TRUE(LoadKeyConfig(file, table)) << c.size;
        for (size_t k = 0; k < table.size(); ++k)
            ASSERT_EQ(table[k], k < c.entries ? full[k] : 0) << "size " << c.size << " entry " << k;
    }
}

TEST_F(KeyConfigFileTest, BytesAfterTheTableAreIgnoredOnLoadAndKeptOnSave) {
    const std::string tail(100000, '\x0b'); // lane 11 everywhere, if it were read
    dir.Write(kKeyConfigFileName, Bytes(KeyTable{}) + tail);
    EXPECT_TRUE(LoadKeyConfig(file, table));
    EXPECT_EQ(table, KeyTable{});

    // Only the first 512 bytes are replaced; a save that truncated the file would lose the tail.
    ASSERT_TRUE(SaveKeyConfig(file, DefaultKeyTable()));
    EXPECT_EQ(ReadAll(file), Bytes(DefaultKeyTable()) + tail);
}

TEST_F(KeyConfigFileTest, ValuesThatAreNoLaneLoadAsNone) {
    // 0x0b00 is lane 11 with its bytes swapped, so a load in the wrong byte order would accept it.
    // The loop below takes its expectation from IsKeyLane, which the two lists after it check on
    // its own.
    const int16_t values[] = {0,  10, 11, 16, 17, 19,     20,    21,
                              26, 27, 29, 30, -1, -32768, 32767, 0x0b00};
    KeyTable written{};
    for (size_t i = 0; i < std::size(values); ++i)
        written[i] = values[i];
    dir.Write(kKeyConfigFileName, Bytes(written));
    EXPECT_TRUE(LoadKeyConfig(file, table));
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(table[i], IsKeyLane(values[i]) ? values[i] : 0) << values[i];
    for (int16_t lane : {11, 16, 19, 21, 26, 29})
        EXPECT_TRUE(IsKeyLane(lane)) << lane;
    for (int value : {0, 10, 17, 20, 27, 30, -1})
        EXPECT_FALSE(IsKeyLane(value)) << value;
}

TEST_F(KeyConfigFileTest, AFileThatCannotBeWrittenReportsIt) {
    EXPECT_FALSE(SaveKeyConfig(dir.path() / "none" / kKeyConfigFileName, DefaultKeyTable()));
    EXPECT_FALSE(SaveKeyConfig(dir.path(), DefaultKeyTable())); // a folder
}

TEST_F(KeyConfigFileTest, AFullDiskKeepsTheOldBindingsAndAFirstRunLeavesNoFile) {
    const std::string tail = "tail";
    dir.Write(kKeyConfigFileName, Bytes(AllLanes()) + tail);
    const auto fresh = dir.path() / "first" / kKeyConfigFileName;
    std::filesystem::create_directory(fresh.parent_path());
    {
        // The limit is far below the table's 512 bytes, so neither save can finish. The block ends
        // it before the files are examined.
        const test::FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(SaveKeyConfig(file, DefaultKeyTable()));
        EXPECT_FALSE(SaveKeyConfig(fresh, DefaultKeyTable()));
    }
    EXPECT_EQ(ReadAll(file), Bytes(AllLanes()) + tail);
    EXPECT_TRUE(std::filesystem::is_empty(fresh.parent_path())) << "no empty key file";
    // The two are the old key file and the folder made for the first run.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
        << "no temporary beside the old file";
}

TEST_F(KeyConfigFileTest, AFileCutShortOrHoldingNoLanesIsUnreadable) {
    const std::string whole = Bytes(DefaultKeyTable());
    std::string noLane = whole;
    // Entry 65 starts at byte 130 and is 0 by default, so setting its low byte alone makes the
    // value 17.
    noLane[2 * 65] = 17; // A plays channel 17
    const struct {
        std::string bytes;
        const char* reason; // null: a file to read
    } cases[] = {
        {"", "it is shorter than 512 bytes"},
        {whole.substr(0, 1), "it is shorter than 512 bytes"},
        {whole.substr(0, 511), "it is shorter than 512 bytes"},
        {std::string(512, '\xff'), "it holds values that are no lanes"},
        {noLane, "it holds values that are no lanes"},
        {whole, nullptr},
        {Bytes(KeyTable{}), nullptr}, // cleared by the user
        {Bytes(AllLanes()) + std::string(10, '\xff'), nullptr},
    };
    for (const auto& c : cases) {
        dir.Write(kKeyConfigFileName, c.bytes);
        // An empty result means the file is fit to read, and value_or turns it into "none" to
        // compare with a null reason.
        const std::optional<std::string> why = UnreadableKeyConfig(file);
        EXPECT_EQ(why.value_or("none"), c.reason ? c.reason : "none") << c.bytes.size();
    }
    std::filesystem::remove(file);
    EXPECT_FALSE(UnreadableKeyConfig(file)) << "a missing file is a first run";
    EXPECT_FALSE(UnreadableKeyConfig(dir.path())) << "a folder is not a key file";
}

} // namespace
} // namespace zeltra
