// One SQLite connection and its current prepared statement, opened in the data folder.
#pragma once

#include "library/core/clTypes.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

class clDatabase {
public:
    clDatabase() = default;
    ~clDatabase();
    clDatabase(const clDatabase&) = delete;
    clDatabase& operator=(const clDatabase&) = delete;

    // A relative name lies in the data folder (created when missing); the working folder is
    // never changed. ":memory:" and "" keep SQLite's meanings. Any open connection is closed
    // first.
    bool Open(const char* filename);
    bool OpenReadOnly(const char* filename);
    void Close();
    void Finalize();

    // Runs one statement to completion; false when it yields a row, fails, or the text holds
    // more than one statement. The current statement is not touched.
    bool Execute(const char* sql);
    // Makes one statement current and steps it; true when a row is available.
    bool Query(const char* sql);
    bool Step();

    i32 GetColumnCount() const;
    // Values of the current row; 0 or none for a bad column or when no row is available.
    i32 GetColumnInt(i32 column) const;
    double GetColumnDouble(i32 column) const;
    const char* GetColumnText(i32 column) const;
    const void* GetColumnBlob(i32 column) const;
    i32 GetColumnBytes(i32 column) const;

    // The connection's last error; after a failed open or a refused text, the reason.
    const char* GetErrorText() const;

private:
    bool OpenWith(const char* filename, int flags);
    // Prepares exactly one statement; false for none, for an error, or when more follow.
    bool PrepareOne(const char* sql, sqlite3_stmt** statement);
    bool HasColumn(i32 column) const;

    sqlite3* fDb = nullptr;
    sqlite3_stmt* fStatement = nullptr;
    // True while the current statement stands on a row.
    bool fHasRow = false;
    // Errors of the wrapper itself, which SQLite's connection does not know.
    std::string fError;
};
