/*
 * Runs SQL text on one SQLite connection and reads values from the row it stands on. Both ways of
 * opening share one path, which closes the old connection, resolves the name and keeps the reason
 * of a failure as text. Query makes a statement current and takes its first step, Step moves on,
 * and the column getters answer from that statement while it has a row. Execute uses a statement
 * of its own, so it can run between two steps of a query.
 */
#include "library/core/clDatabase.h"

#include "library/core/clDataFolder.h"

#include <sqlite3.h>

#include <cstring>

namespace {

constexpr char kUnknownError[] = "Unknown SQLite error";
constexpr char kSeveralStatements[] = "More than one statement in one text";

// SQLite's own names stay as they are; every other relative name lies in the data folder.
// The path is built, not entered: changing the working folder would move it for the whole
// program while the call runs.
std::string ResolveInDataFolder(const char* filename)
{
    if (filename[0] == '/' || filename[0] == '\0' || std::strcmp(filename, ":memory:") == 0)
        return filename;
    // SQLite creates a missing database file but not a missing folder, so the folder comes first.
    clDataFile::CreateFolders(nullptr);
    char folder[1024];
    GetDataFolderPath(folder, sizeof folder, nullptr);
    return std::string(folder) + "/" + filename;
}

} // namespace

clDatabase::~clDatabase()
{
    Close();
}

bool clDatabase::Open(const char* filename)
{
    return OpenWith(filename, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool clDatabase::OpenReadOnly(const char* filename)
{
    return OpenWith(filename, SQLITE_OPEN_READONLY);
}

bool clDatabase::OpenWith(const char* filename, int flags)
{
    if (filename == nullptr)
        return false;
    Close();
    fError.clear();
    const std::string path = ResolveInDataFolder(filename);
    if (sqlite3_open_v2(path.c_str(), &fDb, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle, and the message belongs to it, so the text
        // is copied before Close releases it.
        fError = fDb != nullptr ? sqlite3_errmsg(fDb) : kUnknownError;
        Close();
        return false;
    }
    return true;
}

void clDatabase::Close()
{
    // The statement goes first: sqlite3_close_v2 keeps a connection alive while a statement on it
    // is not finalized.
    Finalize();
    if (fDb != nullptr)
        sqlite3_close_v2(fDb);
    fDb = nullptr;
}

void clDatabase::Finalize()
{
    if (fStatement != nullptr)
        sqlite3_finalize(fStatement);
    fStatement = nullptr;
    fHasRow = false;
}

bool clDatabase::PrepareOne(const char* sql, sqlite3_stmt** statement)
{
    fError.clear();
    *statement = nullptr;
    const char* tail = nullptr;
    // Text holding only blanks or comments prepares without an error but gives no statement, hence
    // the null test.
    if (sqlite3_prepare_v2(fDb, sql, -1, statement, &tail) != SQLITE_OK || *statement == nullptr)
        return false;
    // Whatever follows may be blanks, comments and empty statements, but no second statement.
    while (tail != nullptr && *tail != '\0') {
        sqlite3_stmt* next = nullptr;
        const char* after = nullptr;
        const int result = sqlite3_prepare_v2(fDb, tail, -1, &next, &after);
        const bool another = next != nullptr;
        sqlite3_finalize(next);
        // "SELECT 1; -- end" passes, because the rest prepares to nothing and is used up. "SELECT
        // 1; SELECT 2" is refused, and so is a rest that does not parse. The last test ends the
        // loop when SQLite makes no progress.
        if (result != SQLITE_OK || another || after == tail) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
            fError = kSeveralStatements;
            return false;
        }
        tail = after;
    }
    return true;
}

bool clDatabase::Execute(const char* sql)
{
    if (sql == nullptr || fDb == nullptr)
        return false;
    sqlite3_stmt* statement = nullptr;
    if (!PrepareOne(sql, &statement))
        return false;
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}

bool clDatabase::Query(const char* sql)
{
    Finalize();
    if (sql == nullptr || fDb == nullptr)
        return false;
    if (!PrepareOne(sql, &fStatement))
        return false;
    return Step();
}

bool clDatabase::Step()
{
    // Callers stop at the first false: SQLite resets a finished statement by itself, and a further
    // step would run it again from the start.
    fHasRow = fStatement != nullptr && sqlite3_step(fStatement) == SQLITE_ROW;
    return fHasRow;
}

i32 clDatabase::GetColumnCount() const
{
    return fStatement != nullptr ? sqlite3_column_count(fStatement) : 0;
}

bool clDatabase::HasColumn(i32 column) const
{
    return fHasRow && column >= 0 && column < GetColumnCount();
}

i32 clDatabase::GetColumnInt(i32 column) const
{
    return HasColumn(column) ? sqlite3_column_int(fStatement, column) : 0;
}

double clDatabase::GetColumnDouble(i32 column) const
{
    return HasColumn(column) ? sqlite3_column_double(fStatement, column) : 0.0;
}

const char* clDatabase::GetColumnText(i32 column) const
{
    // SQLite owns the text, which lasts until the next step or finalize at the latest, so callers
    // copy what they keep. An SQL NULL also gives a null pointer.
    return HasColumn(column) ? reinterpret_cast<const char*>(sqlite3_column_text(fStatement, column))
                             : nullptr;
}

const void* clDatabase::GetColumnBlob(i32 column) const
{
    return HasColumn(column) ? sqlite3_column_blob(fStatement, column) : nullptr;
}

i32 clDatabase::GetColumnBytes(i32 column) const
{
    if (!HasColumn(column))
        return 0;
    const int bytes = sqlite3_column_bytes(fStatement, column);
    return bytes > 0 ? bytes : 0;
}

const char* clDatabase::GetErrorText() const
{
    if (!fError.empty())
        return fError.c_str();
    if (fDb == nullptr)
        return kUnknownError;
    const char* message = sqlite3_errmsg(fDb);
    return message != nullptr && *message != '\0' ? message : kUnknownError;
}
