// The SQLite wrapper: opening in the data folder, statements, rows and columns, errors.
#include "library/core/clDataFolder.h"
#include "library/core/clDatabase.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstring>

namespace {

// Works in the data home that is already set, so files can remain from an earlier run; tests that
// create one remove it first.
class DatabaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetDataFolder("Tilvora");
        fFolder = platform::DataHome() + "/Tilvora";
    }

    QString fFolder;
};

} // namespace

TEST_F(DatabaseTest, RelativeNameLiesInDataFolderAndWorkingFolderStays)
{
    const QString before = QDir::currentPath();
    // A file left over would already hold table t and make CREATE TABLE fail.
    QFile::remove(fFolder + "/scores.db");
    clDatabase db;
    ASSERT_TRUE(db.Open("scores.db"));
    EXPECT_TRUE(db.Execute("CREATE TABLE t (a INTEGER)"));
    db.Close();
    EXPECT_TRUE(QFile::exists(fFolder + "/scores.db"));
    // The second half of the rule: the relative name must not have been resolved against the
    // working folder.
    EXPECT_FALSE(QFile::exists(before + "/scores.db"));
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(DatabaseTest, ReadsDatabaseMadeByTheCommandLineTool)
{
    const QString tool = QStandardPaths::findExecutable("sqlite3");
    // Skipped, not failed, where the tool is missing, since the point is a file that the wrapper
    // did not write itself.
    if (tool.isEmpty())
        GTEST_SKIP() << "sqlite3 command-line tool not installed";
    // The tool creates the database file but not the folders above it.
    QDir().mkpath(fFolder);
    QFile::remove(fFolder + "/made.db");
    QProcess process;
    process.start(tool, { fFolder + "/made.db" });
    process.write("CREATE TABLE games (name TEXT, wins INTEGER, ratio REAL, icon BLOB);\n"
                  "INSERT INTO games VALUES ('Spider', 12, 0.75, x'00FF10');\n"
                  "INSERT INTO games VALUES ('Gaps', -3, 2.5, NULL);\n");
    // The tool reads its statements until the input ends; without this it would keep waiting and
    // the wait below would time out.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(10000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();

    clDatabase db;
    ASSERT_TRUE(db.OpenReadOnly("made.db"));
    // Query already steps to the first row, so the columns can be read without a call to Step.
    ASSERT_TRUE(db.Query("SELECT name, wins, ratio, icon FROM games ORDER BY rowid"));
    EXPECT_EQ(db.GetColumnCount(), 4);
    EXPECT_STREQ(db.GetColumnText(0), "Spider");
    EXPECT_EQ(db.GetColumnInt(1), 12);
    EXPECT_DOUBLE_EQ(db.GetColumnDouble(2), 0.75);
    // The length is asserted first, because the comparison below reads three bytes. The blob
    // starts with a zero byte, so a string comparison would stop at once.
    ASSERT_EQ(db.GetColumnBytes(3), 3);
    EXPECT_EQ(0, std::memcmp(db.GetColumnBlob(3), "\x00\xFF\x10", 3));
    // Bad columns answer nothing.
    EXPECT_EQ(db.GetColumnInt(-1), 0);
    // The four columns are numbered 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(db.GetColumnText(4), nullptr);
    EXPECT_EQ(db.GetColumnBytes(-2), 0);

    ASSERT_TRUE(db.Step());
    EXPECT_STREQ(db.GetColumnText(0), "Gaps");
    EXPECT_EQ(db.GetColumnInt(1), -3);
    // An SQL NULL comes back as a null pointer.
    EXPECT_EQ(db.GetColumnBlob(3), nullptr);
    EXPECT_FALSE(db.Step());
    // Past the last row there is no row to read.
    EXPECT_EQ(db.GetColumnText(0), nullptr);

    // The statement itself is valid; it fails only because the connection was opened read-only.
    EXPECT_FALSE(db.Execute("INSERT INTO games VALUES ('Klondike', 1, 1.0, NULL)"));
    EXPECT_NE(std::strstr(db.GetErrorText(), "readonly"), nullptr) << db.GetErrorText();
}

TEST_F(DatabaseTest, ExecuteAndQueryResults)
{
    clDatabase db;
    ASSERT_TRUE(db.Open(":memory:"));
    // A comment after the semicolon does not count as a second statement.
    ASSERT_TRUE(db.Execute("CREATE TABLE t (a INTEGER); -- trailing comment"));

    // Two statements in one text are refused whole: nothing of the first has run.
    EXPECT_FALSE(db.Execute("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)"));
    EXPECT_STREQ(db.GetErrorText(), "More than one statement in one text");
    EXPECT_FALSE(db.Query("SELECT 1; DELETE FROM t"));
    // A count always yields one row, so Query is true even though the table is empty; 0 shows that
    // neither INSERT ran.
    ASSERT_TRUE(db.Query("SELECT count(*) FROM t"));
    EXPECT_EQ(db.GetColumnInt(0), 0);

    // A statement that yields a row is not done after one step.
    EXPECT_FALSE(db.Execute("SELECT 1"));
    EXPECT_FALSE(db.Execute("SELEKT"));
    EXPECT_NE(std::strstr(db.GetErrorText(), "syntax error"), nullptr) << db.GetErrorText();
    EXPECT_FALSE(db.Execute(nullptr));
    EXPECT_FALSE(db.Execute(""));

    // A query without rows is false, and its statement stays current.
    EXPECT_FALSE(db.Query("SELECT a FROM t"));
    // The column count belongs to the statement and not to a row, so it is 1 until Finalize drops
    // the statement.
    EXPECT_EQ(db.GetColumnCount(), 1);
    db.Finalize();
    EXPECT_EQ(db.GetColumnCount(), 0);
    EXPECT_FALSE(db.Step());
}

TEST_F(DatabaseTest, FailuresWithoutConnection)
{
    clDatabase db;
    // The text given while no connection has left an error of its own.
    EXPECT_STREQ(db.GetErrorText(), "Unknown SQLite error");
    EXPECT_FALSE(db.Execute("CREATE TABLE t (a)"));
    EXPECT_FALSE(db.Query("SELECT 1"));
    EXPECT_FALSE(db.Open(nullptr));
    EXPECT_FALSE(db.OpenReadOnly("missing.db"));
    // A failed open replaces the general text, so the reason can still be read although nothing is
    // open.
    EXPECT_NE(std::strcmp(db.GetErrorText(), "Unknown SQLite error"), 0);
    // Opening read-only must not create the file it fails to find.
    EXPECT_FALSE(QFile::exists(fFolder + "/missing.db"));
}
