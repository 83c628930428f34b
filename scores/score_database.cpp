/*
 * Keeps the best figures per chart and play mode, and the hashes of chart files already read, in
 * one SQLite file. Opening checks the file, sets a damaged one aside, creates the tables and
 * prepares the statements; statements_ is set only when the statements are ready, and the public
 * lookups and writes test it first. Record reads the old best, merges the play and writes the
 * result inside one transaction. IdentifyChartFile works on top: it asks the file table first and
 * hashes the bytes only when that has no match.
 */
#include "scores/score_database.h"

#include "base/regular_file.h"
#include "scores/best_merge.h"
#include "scores/chart_identity.h"
#include "scores/sqlite_statement.h"

#include <sqlite3.h>

#include <algorithm>

namespace zeltra {

namespace fs = std::filesystem;

namespace {

// Must equal the user_version that kCreateSchema sets at its end, since Prepare compares the two
// at the next open.
constexpr int64_t kSchemaVersion = 1;
// Long enough to ride out the other program's commit, short enough not to stall a play's end.
constexpr int kBusyTimeoutMs = 250;

// WITHOUT ROWID stores the rows in key order, so all modes of one chart lie together and are found
// by sha256 alone, the first part of the key. md5 is only kept beside it.
constexpr const char* kCreateSchema = R"(
CREATE TABLE best (
    sha256 TEXT NOT NULL, md5 TEXT NOT NULL,
    ln_mode INTEGER NOT NULL, judge_ms INTEGER NOT NULL, sides INTEGER NOT NULL,
    lamp INTEGER NOT NULL, ex_score INTEGER NOT NULL, points REAL NOT NULL,
    max_combo INTEGER NOT NULL, fewest_misses INTEGER NOT NULL, total_notes INTEGER NOT NULL,
    fgreat INTEGER NOT NULL, great INTEGER NOT NULL, good INTEGER NOT NULL,
    bad INTEGER NOT NULL, poor INTEGER NOT NULL, fast INTEGER NOT NULL, slow INTEGER NOT NULL,
    play_max_combo INTEGER NOT NULL, play_points REAL NOT NULL, play_judge_points REAL NOT NULL,
    play_cleared INTEGER NOT NULL,
    play_count INTEGER NOT NULL, clear_count INTEGER NOT NULL,
    first_played INTEGER NOT NULL, last_played INTEGER NOT NULL,
    PRIMARY KEY (sha256, ln_mode, judge_ms, sides)
) WITHOUT ROWID;
CREATE TABLE chart_file (
    path TEXT PRIMARY KEY NOT NULL, size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL,
    sha256 TEXT NOT NULL, md5 TEXT NOT NULL
);
PRAGMA user_version = 1;
)";

// The row's columns after its key, in the order ReadBest takes them.
#define ZELTRA_BEST_COLUMNS                                                                        \
    "lamp, ex_score, points, max_combo, fewest_misses, total_notes, fgreat, great, good, bad, "    \
    "poor, fast, slow, play_max_combo, play_points, play_judge_points, play_cleared, play_count, " \
    "clear_count, first_played, last_played"

int32_t Int32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The 21 best columns start at from: 0 in selectBest, 3 in selectChart, which puts the mode first.
// The offsets follow ZELTRA_BEST_COLUMNS, so a column added or moved there must move here and in
// Record's bindings too.
BestScore ReadBestColumns(const SqliteStatement& s, int from) {
    BestScore b;
    const int64_t lamp = s.Int(from);
    // Clamped before the cast, because a number beyond the last lamp would make LampName index
    // past its table.
    b.lamp = static_cast<ClearLamp>(std::clamp<int64_t>(lamp, 0, int64_t(ClearLamp::Max)));
    b.exScore = Int32(s.Int(from + 1));
    b.points = s.Real(from + 2);
    b.maxCombo = Int32(s.Int(from + 3));
    b.fewestMisses = Int32(s.Int(from + 4));
    b.totalNotes = Int32(s.Int(from + 5));
    PlayFigures& p = b.bestPlay;
    p.fGreat = Int32(s.Int(from + 6));
    p.great = Int32(s.Int(from + 7));
    p.good = Int32(s.Int(from + 8));
    p.bad = Int32(s.Int(from + 9));
    p.poor = Int32(s.Int(from + 10));
    p.fast = Int32(s.Int(from + 11));
    p.slow = Int32(s.Int(from + 12));
    p.maxCombo = Int32(s.Int(from + 13));
    p.points = s.Real(from + 14);
    p.judgePoints = s.Real(from + 15);
    p.cleared = s.Int(from + 16) != 0;
    p.totalNotes = b.totalNotes;
    b.playCount = Int32(s.Int(from + 17));
    b.clearCount = Int32(s.Int(from + 18));
    b.firstPlayed = s.Int(from + 19);
    b.lastPlayed = s.Int(from + 20);
    return b;
}

PlayMode ReadMode(const SqliteStatement& s, int from) {
    return {Int32(s.Int(from)), s.Int(from + 1) != 0, Int32(s.Int(from + 2))};
}

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The first column of a one-row PRAGMA, or the error code when it fails.
struct PragmaAnswer {
    int code = SQLITE_OK;
    std::string text;
};
PragmaAnswer AskPragma(sqlite3* db, std::string_view sql) {
    SqliteStatement statement(db, sql);
    if (!statement.ok())
        return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    const int code = statement.Step();
    if (code == SQLITE_ROW)
        return {SQLITE_OK, statement.Text(0)};
    if (code == SQLITE_DONE)
        return {SQLITE_OK, ""};
    return {code, sqlite3_errmsg(db)};
}

// The old target is removed even when there is nothing to rename: a -wal left from an earlier
// set-aside file would otherwise lie beside the new .bad file as if it were its own. Errors are
// ignored.
void RenameIfThere(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::remove(to, ec);
    if (fs::exists(from, ec))
        fs::rename(from, to, ec);
}

std::string WriteFailure(sqlite3* db, int code) {
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return "The score database is in use by another program; this play's score was not "
               "kept in it (the score log has it).";
    return std::string("The score database could not be written (") + sqlite3_errstr(code) +
           (db ? std::string(": ") + sqlite3_errmsg(db) : std::string()) +
           "); this play's score was not kept in it (the score log has it).";
}

} // namespace

// Built once per connection, after the tables exist, since preparing a statement against a missing
// table fails. begin takes the write lock at once, for Record; beginRead takes no lock until the
// first SELECT, for ReadTransaction.
struct ScoreDatabase::Statements {
    SqliteStatement begin, commit, rollback, beginRead;
    SqliteStatement selectBest, upsertBest, selectChart, selectFile, upsertFile;

    explicit Statements(sqlite3* db)
        : begin(db, "BEGIN IMMEDIATE"), commit(db, "COMMIT"), rollback(db, "ROLLBACK"),
          beginRead(db, "BEGIN"),
          selectBest(db, "SELECT " ZELTRA_BEST_COLUMNS " FROM best WHERE sha256 = ?1 AND "
                         "ln_mode = ?2 AND judge_ms = ?3 AND sides = ?4"),
          upsertBest(db, "INSERT OR REPLACE INTO best (sha256, md5, ln_mode, judge_ms, "
                         "sides, " ZELTRA_BEST_COLUMNS
                         ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                         "?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, "
                         "?25, ?26)"),
          selectChart(db, "SELECT ln_mode, judge_ms, sides, " ZELTRA_BEST_COLUMNS
                          " FROM best WHERE sha256 = ?1 ORDER BY ln_mode, judge_ms, sides"),
          selectFile(db, "SELECT size, mtime_ns, sha256, md5 FROM chart_file WHERE path = ?1"),
          upsertFile(db, "INSERT OR REPLACE INTO chart_file (path, size, mtime_ns, sha256, md5) "
                         "VALUES (?1, ?2, ?3, ?4, ?5)") {}

    bool ok() const {
        return begin.ok() && commit.ok() && rollback.ok() && beginRead.ok() && selectBest.ok() &&
               upsertBest.ok() && selectChart.ok() && selectFile.ok() && upsertFile.ok();
    }
};

ScoreDatabase::ScoreDatabase(fs::path file, Access access) : file_(std::move(file)) {
    Open(access);
}

ScoreDatabase::~ScoreDatabase() {
    Close();
}

// The statements go first: sqlite3_close refuses with SQLITE_BUSY while a prepared statement is
// left. A second call does nothing, which the retry in Record relies on, as a failed Open has
// closed already.
void ScoreDatabase::Close() {
    statements_.reset();
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

void ScoreDatabase::Open(Access access) {
    readOnly_ = access == Access::ReadOnly;
    retryOpen_ = false;
    unusable_.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    if (readOnly_ && !fs::exists(status))
        return;
    // SQLite would wait forever on a FIFO and fail on a folder or a device: what stands under
    // the name is left alone, and no play is kept in it.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        openMessage_ =
            "The score database " + file_.string() + " is not a regular file; scores are not kept.";
        return;
    }
    const int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string damage;
    // The second round runs only after the first found damage and moved the file away;
    // SQLITE_OPEN_CREATE then starts an empty database under the free name. A reader leaves in the
    // first round and renames nothing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int code = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
        // SQLite usually hands out a connection even when opening fails. It holds the error text,
        // so the message is built before Close, and it still has to be closed.
        if (code != SQLITE_OK) {
            openMessage_ = "The score database " + file_.string() + " could not be opened (" +
                           (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)) +
                           "); scores are not kept.";
            retryOpen_ = !readOnly_;
            Close();
            return;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if (!readOnly_) {
            // The -wal and -shm files stay after the player closes, so that a reader opening
            // the file read-only never has to create them.
            int persist = 1;
            sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        }
        damage = Prepare();
        if (damage.empty() || readOnly_)
            break;
        // Set aside, with its journal files, so that the next open finds none of it.
        Close();
        // scores.db becomes scores.db.bad and scores.db-wal becomes scores.db.bad-wal: SQLite
        // finds the journal by the database's name plus -wal, so the set still opens as one.
        fs::path bad = file_;
        bad += ".bad";
        RenameIfThere(file_, bad);
        RenameIfThere(fs::path(file_.string() + "-wal"), fs::path(bad.string() + "-wal"));
        RenameIfThere(fs::path(file_.string() + "-shm"), fs::path(bad.string() + "-shm"));
        openMessage_ = "The score database was damaged; it is kept as " + bad.filename().string() +
                       " and a new one is started.";
    }
    if (!damage.empty()) {
        openMessage_ =
            readOnly_ ? "The score database " + file_.string() + " cannot be read (" + damage + ")."
                      : "The score database " + file_.string() + " could not be started (" +
                            damage + "); scores are not kept.";
        retryOpen_ = !readOnly_;
        Close();
    }
}

// Checks the file and readies the connection; empty, or what is wrong with the file.
std::string ScoreDatabase::Prepare() {
    // Runs before anything is written, so a damaged file is set aside as it was found. A healthy
    // file answers with the single row "ok"; otherwise the first row names a problem.
    const PragmaAnswer check = AskPragma(db_, "PRAGMA quick_check");
    // Text returned from here makes a writer's Open rename the file, so an error that is not
    // damage, such as a lock held by another program, must not return any.
    if (check.code != SQLITE_OK && IsDamage(check.code))
        return check.text;
    if (check.code == SQLITE_OK && check.text != "ok")
        return check.text;
    if (!readOnly_) {
        const PragmaAnswer wal = AskPragma(db_, "PRAGMA journal_mode = WAL");
        if (IsDamage(wal.code))
            return wal.text;
        // A lost power cut may lose the last play, never the file.
        AskPragma(db_, "PRAGMA synchronous = NORMAL");
    }
    const PragmaAnswer version = AskPragma(db_, "PRAGMA user_version");
    if (version.code != SQLITE_OK)
        return IsDamage(version.code) ? version.text : std::string();
    // SQLite gives a new file user_version 0, which makes a writer create the tables; from then on
    // the file says 1 and later opens go straight to the statements.
    const int64_t schema = std::atoll(version.text.c_str());
    if (schema == 0 && !readOnly_) {
        char* error = nullptr;
        const int code = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, &error);
        const std::string reason = error ? error : "";
        sqlite3_free(error);
        if (code != SQLITE_OK)
            return IsDamage(code) ? reason : std::string();
    } else if (schema != kSchemaVersion) {
        // A newer program's file is left as it is.
        unusable_ = "The score database " + file_.string() +
                    " was written by a newer version of the program; scores are not kept.";
        // No damage, so the file keeps its name; with statements_ null the lookups find nothing
        // and Record answers with unusable_.
        return "";
    }
    auto statements = std::make_unique<Statements>(db_);
    if (statements->ok())
        statements_ = std::move(statements);
    else
        unusable_ = "The score database " + file_.string() + " cannot be used (" +
                    sqlite3_errmsg(db_) + "); scores are not kept.";
    return "";
}

// A play counts as kept only once COMMIT has succeeded. When the write fails, after repeats
// before, or is a default BestScore if there was none, so the caller does not show a best that was
// not stored.
RecordOutcome ScoreDatabase::Record(const ChartIdentity& chart, const PlayMode& mode,
                                    const PlayFigures& play, int64_t now) {
    RecordOutcome outcome;
    if (!statements_ && retryOpen_) {
        // The folder may have become writable since: one more try.
        Close();
        Open(Access::ReadWrite);
    }
    if (!statements_) {
        outcome.error = !unusable_.empty()      ? unusable_
                        : readOnly_             ? "The score database is open for reading only."
                        : !openMessage_.empty() ? openMessage_
                                                : "The score database is not open.";
        return outcome;
    }
    Statements& s = *statements_;
    int code;
    {
        // BEGIN IMMEDIATE takes the write lock before the old best is read. After a plain BEGIN
        // another program could write between the read and the upsert, and in WAL mode the upsert
        // would then fail with SQLITE_BUSY.
        StatementUse use(s.begin);
        code = s.begin.Step();
    }
    if (code != SQLITE_DONE) {
        outcome.error = WriteFailure(db_, code);
        // Another program's write blocks writing, not reading.
        outcome.before = ReadBest(chart, mode, nullptr);
        outcome.after = outcome.before.value_or(BestScore{});
        return outcome;
    }
    // A chart not yet played in this mode gives no best but leaves code at SQLITE_OK. A failed
    // read must skip the merge: merged with nothing, the play would replace the stored best as if
    // it were the first.
    outcome.before = ReadBest(chart, mode, &code);
    if (code == SQLITE_OK) {
        outcome.after = MergePlay(outcome.before, play, now);
        const BestScore& b = outcome.after;
        const PlayFigures& p = b.bestPlay;
        StatementUse use(s.upsertBest);
        // Parameters 1 to 5 are the chart and mode, 6 to 26 the best columns, so the column at
        // offset k in ReadBestColumns is bound here as k + 6: clear_count is 18 there and 24 here.
        s.upsertBest.Bind(1, chart.sha256).Bind(2, chart.md5).Bind(3, int64_t(mode.longNoteMode));
        s.upsertBest.Bind(4, int64_t(mode.judgeInMs)).Bind(5, int64_t(mode.sides));
        s.upsertBest.Bind(6, int64_t(b.lamp)).Bind(7, int64_t(b.exScore)).Bind(8, b.points);
        s.upsertBest.Bind(9, int64_t(b.maxCombo)).Bind(10, int64_t(b.fewestMisses));
        s.upsertBest.Bind(11, int64_t(b.totalNotes)).Bind(12, int64_t(p.fGreat));
        s.upsertBest.Bind(13, int64_t(p.great)).Bind(14, int64_t(p.good)).Bind(15, int64_t(p.bad));
        s.upsertBest.Bind(16, int64_t(p.poor)).Bind(17, int64_t(p.fast)).Bind(18, int64_t(p.slow));
        s.upsertBest.Bind(19, int64_t(p.maxCombo)).Bind(20, p.points).Bind(21, p.judgePoints);
        s.upsertBest.Bind(22, int64_t(p.cleared)).Bind(23, int64_t(b.playCount));
        s.upsertBest.Bind(24, int64_t(b.clearCount)).Bind(25, b.firstPlayed);
        s.upsertBest.Bind(26, b.lastPlayed);
        code = s.upsertBest.Step();
        if (code == SQLITE_DONE) {
            StatementUse commit(s.commit);
            code = s.commit.Step();
        }
    }
    if (code != SQLITE_DONE) {
        // Built before the rollback, because sqlite3_errmsg describes the latest call on the
        // connection.
        outcome.error = WriteFailure(db_, code);
        outcome.after = outcome.before.value_or(BestScore{});
        // A failed COMMIT may leave the transaction open; a rollback puts the file back.
        if (!sqlite3_get_autocommit(db_)) {
            // SQLite ends the transaction by itself after some errors, such as a full disk;
            // autocommit is then back on and a ROLLBACK would only fail.
            StatementUse use(s.rollback);
            s.rollback.Step();
        }
    }
    return outcome;
}

// Needs statements_ set, which the callers check. A missing row and a failed read both return
// nothing; only code tells them apart.
std::optional<BestScore> ScoreDatabase::ReadBest(const ChartIdentity& chart, const PlayMode& mode,
                                                 int* code) {
    SqliteStatement& q = statements_->selectBest;
    StatementUse use(q);
    q.Bind(1, chart.sha256).Bind(2, int64_t(mode.longNoteMode));
    q.Bind(3, int64_t(mode.judgeInMs)).Bind(4, int64_t(mode.sides));
    const int step = q.Step();
    if (code)
        *code = step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
    if (step != SQLITE_ROW)
        return std::nullopt;
    return ReadBestColumns(q, 0);
}

std::optional<BestScore> ScoreDatabase::Best(const ChartIdentity& chart, const PlayMode& mode) {
    if (!statements_)
        return std::nullopt;
    return ReadBest(chart, mode, nullptr);
}

std::vector<ModeBest> ScoreDatabase::BestOfChart(const std::string& sha256) {
    std::vector<ModeBest> modes;
    if (!statements_)
        return modes;
    SqliteStatement& q = statements_->selectChart;
    StatementUse use(q);
    q.Bind(1, sha256);
    while (q.Step() == SQLITE_ROW)
        modes.push_back({ReadMode(q, 0), ReadBestColumns(q, 3)});
    return modes;
}

namespace {

// One read transaction around many lookups: one snapshot, and no lock taken per statement.
class ReadTransaction {
public:
    // A deferred BEGIN fixes the snapshot at the first SELECT. If BEGIN fails, open_ stays false:
    // the lookups run each on its own, and the destructor leaves alone a transaction it did not
    // start.
    ReadTransaction(sqlite3* db, SqliteStatement& begin, SqliteStatement& commit)
        : db_(db), commit_(commit) {
        StatementUse use(begin);
        open_ = begin.Step() == SQLITE_DONE;
    }
    ~ReadTransaction() {
        if (open_ && !sqlite3_get_autocommit(db_)) {
            StatementUse use(commit_);
            commit_.Step();
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* db_;
    SqliteStatement& commit_;
    bool open_ = false;
};

} // namespace

std::unordered_map<std::string, std::vector<ModeBest>>
ScoreDatabase::BestOfCharts(const std::vector<std::string>& sha256s) {
    std::unordered_map<std::string, std::vector<ModeBest>> found;
    if (!statements_)
        return found;
    ReadTransaction read(db_, statements_->beginRead, statements_->commit);
    for (const std::string& sha256 : sha256s) {
        if (found.count(sha256))
            continue;
        std::vector<ModeBest> modes = BestOfChart(sha256);
        if (!modes.empty())
            found.emplace(sha256, std::move(modes));
    }
    return found;
}

// Size and time must both match exactly: a row with size 5120 does not answer for a file of 5121
// bytes. An unknown path and a changed file give the same empty answer, and IdentifyChartFile then
// hashes the bytes.
std::optional<ChartIdentity> ScoreDatabase::KnownIdentity(const ChartFileStamp& file) {
    if (!statements_)
        return std::nullopt;
    SqliteStatement& q = statements_->selectFile;
    StatementUse use(q);
    q.Bind(1, file.path);
    if (q.Step() != SQLITE_ROW || q.Int(0) != file.size || q.Int(1) != file.mtimeNs)
        return std::nullopt;
    return ChartIdentity{q.Text(2), q.Text(3)};
}

// Answer i belongs to files[i], with an empty slot for each miss, so the result is as long as the
// input even when the database is closed.
std::vector<std::optional<ChartIdentity>>
ScoreDatabase::KnownIdentities(const std::vector<ChartFileStamp>& files) {
    std::vector<std::optional<ChartIdentity>> identities;
    identities.reserve(files.size());
    if (!statements_) {
        identities.resize(files.size());
        return identities;
    }
    ReadTransaction read(db_, statements_->beginRead, statements_->commit);
    for (const ChartFileStamp& file : files)
        identities.push_back(KnownIdentity(file));
    return identities;
}

// Replaces the path's row alone. The bests stay under their own hashes, so an edited chart starts
// afresh while the scores of its former bytes remain.
std::string ScoreDatabase::RememberFile(const ChartFileStamp& file, const ChartIdentity& identity) {
    if (!statements_ || readOnly_)
        return "The score database is not open for writing.";
    SqliteStatement& q = statements_->upsertFile;
    StatementUse use(q);
    q.Bind(1, file.path).Bind(2, file.size).Bind(3, file.mtimeNs);
    q.Bind(4, identity.sha256).Bind(5, identity.md5);
    const int code = q.Step();
    return code == SQLITE_DONE ? std::string() : WriteFailure(db_, code);
}

std::optional<ChartIdentity> IdentifyChartFile(ScoreDatabase* database, const fs::path& path,
                                               bool remember) {
    // The stamp is taken before the bytes are read. Should the file change in between, the older
    // stamp is stored, the next lookup misses and the file is hashed again, instead of a wrong
    // identity being kept.
    const std::optional<ChartFileStamp> stamp = StampOfFile(path);
    if (!stamp)
        return std::nullopt;
    if (database)
        if (auto known = database->KnownIdentity(*stamp))
            return known;
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    ChartIdentity identity = IdentityOfBytes(*bytes);
    // A failure here only means hashing the file again next time, so the reason is dropped.
    if (database && remember)
        (void)database->RememberFile(*stamp, identity);
    return identity;
}

} // namespace zeltra
