#pragma once
// One prepared SQLite statement, finalized with its owner. Values only ever go in as bound
// parameters.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zeltra {

class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepared for the life of the connection; check ok() (the reason is the connection's).
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept : statement_(other.statement_) {
        other.statement_ = nullptr;
    }
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return statement_ != nullptr; }

    // Parameters count from 1, as SQLite's do.
    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view text);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Ready for the next use: the row given up, the parameters cleared.
    void Reset();

    // Columns count from 0.
    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Resets the statement when it leaves the scope, so that a read never holds its snapshot.
class StatementUse {
public:
    explicit StatementUse(SqliteStatement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.Reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    SqliteStatement& statement_;
};

} // namespace zeltra
