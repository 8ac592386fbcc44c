// Who may still use a connection after it is closed: copies of the connection object and
// cursors attached to it, whatever address the next connection gets.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

#include "database/db_connection.h"
#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"
#include "support/connectors_fixture.h"
#include "support/test_support.h"

namespace {

class OwnershipTest : public testing_support::ConnectorsTest {
 protected:
  bool HasTable(const std::string& file, const std::string& table) {
    return testing_support::QueryOne(
               file, "SELECT count(*) FROM sqlite_master WHERE name='" + table + "'") == "1";
  }
};

TEST_F(OwnershipTest, AClosedCopyStaysClosedWhenTheNextConnectionGetsItsAddress) {
  const std::string first = dir.File("first.db");
  const std::string second = dir.File("second.db");
  ASSERT_TRUE(connection.Open(first, db::DbKindSqlite));
  ASSERT_TRUE(connection.Execute("CREATE TABLE kept (x)"));
  ASSERT_TRUE(recordset.Attach(connection));
  db::SqliteDatabase copy = db::SharedSqliteDatabase->Clone();
  db::SqliteRecordset cursor = db::SharedSqliteRecordset->Clone();
  const sqlite3* closed = db::SharedSqliteDatabase->GetHandle();
  connection.Close();

  // Opened until the library hands out the closed connection's address again (the
  // allocator of a plain build does so at once; a sanitizer's quarantine may never).
  bool reused = false;
  for (int k = 0; k < 200 && !reused; ++k) {
    ASSERT_TRUE(connection.Open(second, db::DbKindSqlite));
    reused = db::SharedSqliteDatabase->GetHandle() == closed;
  }
  RecordProperty("address reused", reused ? "yes" : "no");

  EXPECT_FALSE(copy.Execute("CREATE TABLE t (x)"));
  EXPECT_FALSE(copy.TableExists("kept"));
  EXPECT_EQ(copy.ErrorCode(), SQLITE_NOMEM);
  EXPECT_FALSE(cursor.Query("SELECT 1"));
  EXPECT_EQ(cursor.Changes(), 0);
  EXPECT_FALSE(db::SharedSqliteRecordset->Query("SELECT 1"));  // attached before the close
  // Closing the stale copy leaves the new connection open.
  copy.Close();
  cursor.Close();
  EXPECT_TRUE(connection.Execute("CREATE TABLE u (x)"));
  EXPECT_FALSE(HasTable(second, "t"));
  EXPECT_TRUE(HasTable(second, "u"));
}

TEST_F(OwnershipTest, PlainCopiesOfAConnectionCloseSafely) {
  // Each copy may hold the error text of its own last statement.
  db::SqliteDatabase original;
  ASSERT_TRUE(original.Open(dir.File("a.db"), true, {}, 1));
  db::SqliteDatabase copied(original);
  db::SqliteDatabase assigned;
  assigned = original;
  EXPECT_FALSE(original.Execute("no such statement"));
  EXPECT_FALSE(copied.Execute("no such statement either"));
  EXPECT_FALSE(assigned.Execute("nor this"));
  EXPECT_EQ(copied.GetHandle(), original.GetHandle());
  original.Close();
  EXPECT_FALSE(copied.Execute("CREATE TABLE t (x)"));
  copied.Close();
  assigned.Close();
  EXPECT_FALSE(HasTable(dir.File("a.db"), "t"));
}

TEST_F(OwnershipTest, ClonedCursorsShareTheirStatement) {
  testing_support::MakeBank(dir.File("b.db"), "b", testing_support::GenerateQuestions(4));
  ASSERT_TRUE(connection.Open(dir.File("b.db"), db::DbKindSqlite));
  ASSERT_TRUE(recordset.Attach(connection));
  ASSERT_TRUE(recordset.Query("SELECT id FROM KS_SJTK ORDER BY id"));
  db::SqliteRecordset copy = db::SharedSqliteRecordset->Clone();
  std::string id;
  EXPECT_TRUE(copy.ReadText("id", id));
  EXPECT_EQ(id, "1");
  // One close ends the statement for both; neither finalizes it a second time.
  copy.Close();
  EXPECT_FALSE(db::SharedSqliteRecordset->IsOpen());
  EXPECT_FALSE(recordset.ReadText("id", id));
  recordset.Close();
  EXPECT_EQ(testing_support::PendingStatements(db::SharedSqliteDatabase->GetHandle()), 0);
}

TEST_F(OwnershipTest, OpenInAMissingFolderKeepsTheLibraryError) {
  const std::string path = dir.File("nodir/x.db");
  EXPECT_FALSE(connection.Open(path, db::DbKindSqlite));
  struct stat st {};
  EXPECT_NE(stat(path.c_str(), &st), 0);
  EXPECT_EQ(connection.ErrorText(), "unable to open database file");
  EXPECT_EQ(db::SharedSqliteDatabase->ErrorCode(), SQLITE_CANTOPEN);
  connection.Close();
  EXPECT_EQ(db::SharedSqliteDatabase->GetHandle(), nullptr);
}

}  // namespace
