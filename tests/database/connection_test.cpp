/*
 * Exercises the SQLite side of the connection layer. DbConnection and DbRecordset come from the
 * shared fixture and work through the shared SqliteDatabase and SqliteRecordset objects. Open
 * writes the requested kind into the global DbKind even when it fails. Any kind other than SQLite
 * turns every later call into a refusal and creates nothing on disk. The closing tests require
 * that a recordset or a clone still holding a closed connection refuses work, and that a pending
 * statement does not stop Open from switching files.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "database/db_connection.h"
#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"
#include "support/connectors_fixture.h"
#include "support/test_support.h"

using testing_support::G;

namespace {

using ConnectionTest = testing_support::ConnectorsTest;

TEST_F(ConnectionTest, OpenCreatesAMissingFileThenProbesIt) {
  const std::string path = dir.File("new.db");
  ASSERT_TRUE(connection.Open(path, db::DbKindSqlite));
  // Open stores the requested kind in the global DbKind, which later calls check.
  EXPECT_EQ(db::DbKind, db::DbKindSqlite);
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(connection.Execute("CREATE TABLE t (a TEXT)"));
  // The second open takes the existing-file branch and runs the schema probe.
  EXPECT_TRUE(connection.Open(path, db::DbKindSqlite));
  EXPECT_TRUE(connection.Execute("INSERT INTO t VALUES ('x')"));
}

TEST_F(ConnectionTest, ChangesCountsTheRowsOfTheLastStatement) {
  // Before any Open there is no connection, so Changes reports 0 instead of failing.
  EXPECT_EQ(connection.Changes(), 0);  // no connection
  ASSERT_TRUE(connection.Open(dir.File("c.db"), db::DbKindSqlite));
  ASSERT_TRUE(connection.Execute("CREATE TABLE t (id TEXT, v)"));
  ASSERT_TRUE(connection.Execute("INSERT INTO t VALUES ('1', 0), ('2', 0), ('3', 0)"));
  EXPECT_EQ(connection.Changes(), 3);
  // Setting the value a row already holds still counts the row.
  ASSERT_TRUE(connection.Execute("UPDATE t SET v=0 WHERE id='2'"));
  // SQLite counts matched rows, not only rows whose value actually changed.
  EXPECT_EQ(connection.Changes(), 1);
  ASSERT_TRUE(connection.Execute("UPDATE t SET v=1 WHERE id='9'"));
  EXPECT_EQ(connection.Changes(), 0);
  ASSERT_TRUE(recordset.Attach(connection));
  EXPECT_TRUE(recordset.DeleteWhere("t", "id='1'"));
  EXPECT_EQ(connection.Changes(), 1);
  EXPECT_TRUE(recordset.DeleteWhere("t", "id='1'"));
  // The second delete finds no row, yet DeleteWhere still succeeds and reports 0 changes.
  EXPECT_EQ(connection.Changes(), 0);
  // With a kind other than SQLite, Changes reports 0 even though the SQLite connection is still
  // open.
  db::DbKind = 2;
  EXPECT_EQ(connection.Changes(), 0);
}

TEST_F(ConnectionTest, OpenRefusesWhatIsNotABankFile) {
  const std::string junk = dir.File("junk.db");
  FILE* f = fopen(junk.c_str(), "wb");
  fputs("this is not a database, just a text file that is long enough to matter", f);
  fclose(f);
  // The file exists but is not a database, so the probe that runs on existing files refuses it.
  EXPECT_FALSE(connection.Open(junk, db::DbKindSqlite));
  EXPECT_FALSE(connection.Open(dir.File("missing/folder/x.db"), db::DbKindSqlite));
  // The next open still works.
  EXPECT_TRUE(connection.Open(dir.File("ok.db"), db::DbKindSqlite));
}

TEST_F(ConnectionTest, MemoryDatabaseAndChineseFileName) {
  db::SqliteDatabase memory;
  // With false as the second argument the open succeeds although nothing exists at the path, and
  // the database accepts tables.
  EXPECT_TRUE(memory.Open(dir.File("nothing-here"), false));
  EXPECT_TRUE(memory.Execute("CREATE TABLE t (a)"));
  memory.Close();
  memory.Close();  // a second close does nothing

  // G turns the UTF-8 literal into GBK; the file opened by this GBK path is the one QueryOne later
  // reads under its UTF-8 name.
  const std::string gbkPath = G(dir.File("题库.db"));
  ASSERT_TRUE(connection.Open(gbkPath, db::DbKindSqlite));
  // GBK SQL is converted as well, so the table name reads back as UTF-8 from sqlite_master.
  EXPECT_TRUE(connection.Execute(G("CREATE TABLE 表 (名 TEXT)")));
  EXPECT_EQ(testing_support::QueryOne(dir.File("题库.db"),
                                      "SELECT name FROM sqlite_master WHERE type='table'"),
            "表");
}

TEST_F(ConnectionTest, KindsWithoutMeaningDoNothing) {
  for (int kind : {0, 2, 7}) {
    SCOPED_TRACE(kind);
    // For each of these kinds Open fails but still records the kind, and every call below gives
    // false, 0 or an empty text.
    EXPECT_FALSE(connection.Open(dir.File("k.db"), kind));
    EXPECT_EQ(db::DbKind, kind);
    EXPECT_FALSE(connection.Execute("CREATE TABLE t (a)"));
    connection.Close();
    EXPECT_FALSE(recordset.Attach(connection));
    EXPECT_FALSE(recordset.Query("SELECT 1"));
    EXPECT_FALSE(recordset.First());
    EXPECT_FALSE(recordset.Next());
    EXPECT_FALSE(recordset.Last());
    EXPECT_EQ(recordset.RowCount(), 0);
    EXPECT_EQ(recordset.ColumnCount(), 0);
    EXPECT_EQ(recordset.ColumnIndex("a"), 0);
    EXPECT_EQ(recordset.ColumnName(0), "");
    std::string text = "kept";
    EXPECT_FALSE(recordset.ReadText("a", text));
    EXPECT_FALSE(recordset.Exists("t", "1"));
    EXPECT_FALSE(recordset.DeleteWhere("t", "1"));
  }
  struct stat st {};
  EXPECT_NE(stat(dir.File("k.db").c_str(), &st), 0) << "nothing may be created";
}

TEST_F(ConnectionTest, ErrorTextIsEmptyAfterSuccessAndTheLibraryTextAfterFailure) {
  db::SqliteDatabase& database = *db::SharedSqliteDatabase;
  // Before any open the error text is a fixed GBK message, not an empty string.
  EXPECT_EQ(database.ErrorText(), G("获取信息失败！"));
  ASSERT_TRUE(connection.Open(dir.File("e.db"), db::DbKindSqlite));
  EXPECT_TRUE(connection.Execute(""));
  EXPECT_TRUE(connection.Execute("CREATE TABLE t (a)"));
  EXPECT_EQ(database.ErrorText(), "");
  EXPECT_FALSE(connection.Execute("SELEKT nothing"));
  // After a failure the library's own message is passed through.
  EXPECT_NE(database.ErrorText().find("syntax error"), std::string::npos);
  EXPECT_FALSE(database.LibraryVersion().empty());
}

TEST_F(ConnectionTest, NullHandlesAreAnsweredWithoutTouchingTheLibrary) {
  db::SqliteDatabase closed;
  // A default-constructed object has no handle, and each call refuses instead of reaching the
  // library.
  EXPECT_FALSE(closed.Execute("SELECT 1"));
  EXPECT_FALSE(closed.SetBusyTimeout(10));
  EXPECT_FALSE(closed.IsUsable());
  db::SqliteRecordset cursor;
  EXPECT_FALSE(cursor.Query("SELECT 1"));
  EXPECT_FALSE(cursor.Next());
  EXPECT_EQ(cursor.ColumnName(0), "");
  EXPECT_EQ(cursor.SqlText(), "");
  EXPECT_EQ(cursor.Changes(), 0);
  std::string text;
  EXPECT_FALSE(cursor.ReadText("a", text));
}

TEST_F(ConnectionTest, ReopeningWhileAStatementIsPendingOpensTheNewFile) {
  testing_support::MakeBank(dir.File("a.db"), "甲", testing_support::GenerateQuestions(3));
  testing_support::MakeBank(dir.File("b.db"), "乙", testing_support::GenerateQuestions(5));
  ASSERT_TRUE(connection.Open(dir.File("a.db"), db::DbKindSqlite));
  ASSERT_TRUE(recordset.Attach(connection));
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK"));
  // Opening b.db must succeed while a query on a.db is still pending; the recordset is then
  // attached again to reach the new connection.
  ASSERT_TRUE(connection.Open(dir.File("b.db"), db::DbKindSqlite));
  ASSERT_TRUE(recordset.Attach(connection));
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK"));
  // Five rows show that the query ran on b.db, not on the three-row a.db.
  EXPECT_EQ(recordset.RowCount(), 5);
}

TEST_F(ConnectionTest, WhatStillHoldsAClosedConnectionIsRefused) {
  testing_support::MakeBank(dir.File("a.db"), "甲", testing_support::GenerateQuestions(3));
  db::SqliteDatabase copy;
  // Closed with a statement pending and without one: either way the library frees the
  // connection, and the cursor and the copy must not hand its address to the library.
  for (bool pending : {true, false}) {
    SCOPED_TRACE(pending);
    ASSERT_TRUE(connection.Open(dir.File("a.db"), db::DbKindSqlite));
    ASSERT_TRUE(recordset.Attach(connection));
    // The copy shares the handle, so after Close it holds an address the library has already
    // freed.
    copy = db::SharedSqliteDatabase->Clone();
    if (pending) {
      ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK"));
    }
    connection.Close();
    EXPECT_FALSE(recordset.Query("SELECT * FROM KS_SJTK"));
    EXPECT_FALSE(recordset.Exists("KS_SJTK", "id=1"));
    EXPECT_EQ(db::SharedSqliteRecordset->Changes(), 0);
    EXPECT_FALSE(db::SharedSqliteRecordset->Attach(copy));
    EXPECT_FALSE(copy.Execute("SELECT 1"));
    EXPECT_FALSE(copy.TableExists("KS_SJTK"));
    EXPECT_EQ(copy.ListTables(), "");
    copy.Close();
  }
  // A new connection may get the freed address again; it works as any other.
  ASSERT_TRUE(connection.Open(dir.File("a.db"), db::DbKindSqlite));
  ASSERT_TRUE(recordset.Attach(connection));
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK"));
  EXPECT_EQ(recordset.RowCount(), 3);
}

TEST_F(ConnectionTest, ClonesShareTheConnection) {
  ASSERT_TRUE(connection.Open(dir.File("c.db"), db::DbKindSqlite));
  db::SqliteDatabase copy = db::SharedSqliteDatabase->Clone();
  // A clone holds the same library handle, not a new connection.
  EXPECT_EQ(copy.GetHandle(), db::SharedSqliteDatabase->GetHandle());
  copy.Destroy();
  // Destroying the clone leaves the shared connection open, as this Execute shows; the
  // DbConnection clone below behaves the same way.
  EXPECT_TRUE(connection.Execute("CREATE TABLE t (a)"));
  db::DbConnection other = connection.Clone();
  other.Destroy();
  EXPECT_TRUE(connection.Execute("INSERT INTO t VALUES (1)"));
}

}  // namespace
