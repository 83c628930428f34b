#pragma once
// The score database "scores.db": per chart (by its bytes' hash) and play mode the best figures
// kept, and a table of chart files (path, size, modification time, hashes), so that a play list
// finds its charts' scores without reading every file. SQLite in WAL mode: one program writes
// while another reads.

#include "scores/chart_file_stamp.h"
#include "scores/score_store.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace zeltra {

inline constexpr const char* kScoreDatabaseName = "scores.db";

struct ModeBest {
    PlayMode mode;
    BestScore best;
};

class ScoreDatabase final : public ScoreStore {
public:
    enum class Access { ReadWrite, ReadOnly };

    // ReadWrite creates the file when missing; a damaged one is renamed "NAME.bad" (with its
    // -wal and -shm) and a new one started. ReadOnly never creates or changes anything: a
    // missing or damaged file leaves the database closed. Never throws.
    explicit ScoreDatabase(std::filesystem::path file, Access access = Access::ReadWrite);
    ~ScoreDatabase() override;
    ScoreDatabase(const ScoreDatabase&) = delete;
    ScoreDatabase& operator=(const ScoreDatabase&) = delete;

    // What the open has to tell the user (a damaged file set aside, a file that cannot be
    // opened); empty when all went well. Said once: the caller shows it.
    const std::string& OpenMessage() const { return openMessage_; }
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }

    // ScoreStore. A failed write (locked by another program, disk full, read-only) rolls back
    // and returns the reason in `error`.
    RecordOutcome Record(const ChartIdentity& chart, const PlayMode& mode, const PlayFigures& play,
                         int64_t now) override;
    std::optional<BestScore> Best(const ChartIdentity& chart, const PlayMode& mode) override;

    // Every mode the chart was played in, by mode.
    std::vector<ModeBest> BestOfChart(const std::string& sha256);
    // The same for many charts at once (a play list): only those played appear.
    std::unordered_map<std::string, std::vector<ModeBest>>
    BestOfCharts(const std::vector<std::string>& sha256s);

    // The chart file's identity as it was when last read, while its size and time still match.
    std::optional<ChartIdentity> KnownIdentity(const ChartFileStamp& file);
    // The same for many files at once; nothing for a file not known or changed since.
    std::vector<std::optional<ChartIdentity>>
    KnownIdentities(const std::vector<ChartFileStamp>& files);
    // Learns (or relearns) a file's identity; empty or the reason it could not be kept.
    std::string RememberFile(const ChartFileStamp& file, const ChartIdentity& identity);

private:
    struct Statements;
    void Open(Access access);
    std::string Prepare();
    void Close();
    // `code` (when given) gets SQLITE_OK or the failure.
    std::optional<BestScore> ReadBest(const ChartIdentity& chart, const PlayMode& mode, int* code);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::string openMessage_;
    // Why an open file cannot take plays (a newer program's schema); empty when it can.
    std::string unusable_;
    bool readOnly_ = false;
    // The file could not be opened or started: the next Record tries again.
    bool retryOpen_ = false;
};

// The chart file's identity: the database's when the file is unchanged, else from its bytes,
// learnt for next time when `remember`. Nothing when the file cannot be read.
std::optional<ChartIdentity> IdentifyChartFile(ScoreDatabase* database,
                                               const std::filesystem::path& path, bool remember);

} // namespace zeltra
