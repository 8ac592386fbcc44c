/*
 * Tests Export, which runs a query on the open SQLite bank and writes its rows to a .csv, .txt or
 * .xls file chosen by the extension. The file also covers the table, transaction and maintenance
 * helpers of DbConnection. The fixture builds small tables with GBK text, so the files can be
 * compared byte for byte against records built by sheet_records. Export works through the shared
 * recordset, so it replaces any open query, and the cursor keeps its statement until it is closed.
 * A dispatch hook lets a test run code while an export is under way.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "database/db_connection.h"
#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/dispatch.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"
#include "platform/core/files.h"
#include "support/connectors_fixture.h"
#include "support/sheet_records.h"
#include "support/test_support.h"

using testing_support::G;
using testing_support::QueryOne;

namespace {

using namespace sheet_testing;

// A bank of two columns, the first with a Chinese name, and two rows: «p», «a» and «q», NULL.
class ExportTest : public testing_support::ConnectorsTest {
 protected:
  void SetUp() override {
    ConnectorsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSqlite(bank));
    ASSERT_TRUE(connection.Execute(
        G("CREATE TABLE t (名称 TEXT, b TEXT); INSERT INTO t VALUES ('p', 'a'), ('q', NULL);"
          "CREATE TABLE n (v INTEGER); INSERT INTO n VALUES (1), (2), (3);")));
  }
  void TearDown() override {
    // Clears any hook a test installed, so it cannot run during later tests.
    db::SetDispatchHook(nullptr);
    ConnectorsTest::TearDown();
  }
  const std::string bank = dir.File("bank.db");
  const std::string query = G("SELECT 名称, b FROM t ORDER BY rowid");
};

TEST_F(ExportTest, FilesByteForByte) {
  struct Case {
    const char* file;
    std::string separator;
    std::string expected;
  };
  // The .csv always separates values with " , " whatever separator is given. The .txt uses the
  // separator, or " , " when none is given, and follows each row with an empty line. Only the .xls
  // carries a header row; a NULL becomes an empty text in text files and a Blank record in the
  // .xls.
  const std::vector<Case> cases = {
      {"out.csv", "", "p , a\r\nq , \r\n"},
      {"out.csv", ";", "p , a\r\nq , \r\n"},
      {"out.txt", ";", "p;a\r\n\r\nq;\r\n\r\n"},
      {"out.txt", "", "p , a\r\n\r\nq , \r\n\r\n"},
      {"out.xls", ";",
       Bof() + Label(0, 0, G("名称")) + Label(0, 1, "b") + Label(1, 0, "p") + Label(1, 1, "a") +
           Label(2, 0, "q") + Blank(2, 1) + Eof()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " [" + c.separator + "]");
    const std::string file = dir.File(c.file);
    // 300 bytes of filler make sure each export truncates the file rather than writing over its
    // start.
    ASSERT_TRUE(platform::WriteFileBytes(file, std::string(300, 'z')));
    EXPECT_TRUE(connection.Export(query, file, c.separator));
    EXPECT_EQ(FileBytes(file), c.expected);
  }
  // The sheet keeps the table it exported.
  EXPECT_EQ(connection.Sheet().Table().Rows.size(), 3u);
}

TEST_F(ExportTest, ValuesGoInUnchangedAndByColumnName) {
  ASSERT_TRUE(connection.Execute(G("INSERT INTO t VALUES ('x , y', '中\r\n文')")));
  const std::string file = dir.File("out.csv");
  ASSERT_TRUE(connection.Export(G("SELECT 名称, b FROM t WHERE rowid = 3"), file));
  // Nothing is quoted or escaped: the comma and the line break inside values are written as they
  // are.
  EXPECT_EQ(FileBytes(file), "x , y , " + G("中\r\n文") + "\r\n");
  // Two columns of one name both show the first one's value.
  ASSERT_TRUE(connection.Export("SELECT b, b || 'x' AS b FROM t ORDER BY rowid", file));
  // Rows read "a , a" rather than "a , ax" because values are looked up by column name.
  EXPECT_EQ(FileBytes(file), "a , a\r\n , \r\n" + G("中\r\n文") + " , " + G("中\r\n文") + "\r\n");
}

TEST_F(ExportTest, ExtensionsOtherThanTheThreeAreRefused) {
  const std::string insert = "INSERT INTO n VALUES (4) RETURNING v";
  // Extensions are matched case-sensitively and only as the final suffix; a space after the dot,
  // or no dot at all, means no extension.
  for (const char* name : {"out.TXT", "out.Csv", "out.XLS", "out", "out.txt.bak", "out.t xt"}) {
    SCOPED_TRACE(name);
    const std::string file = dir.File(name);
    EXPECT_FALSE(connection.Export(insert, file));
    EXPECT_FALSE(platform::FileExists(file));
    ASSERT_TRUE(platform::WriteFileBytes(file, "old"));
    EXPECT_FALSE(connection.Export(insert, file));
    EXPECT_EQ(FileBytes(file), "old");
  }
  // Still three rows, so no refused export ran its INSERT.
  EXPECT_EQ(QueryOne(bank, "SELECT count(*) FROM n"), "3");
}

TEST_F(ExportTest, NoRowsLeavesAnEmptyTextFileAndAnOldSheet) {
  for (const std::string& sql : {std::string("SELECT * FROM t WHERE 0"), std::string("SELEC x")}) {
    SCOPED_TRACE(sql);
    const std::string csv = dir.File("out.csv");
    const std::string xls = dir.File("out.xls");
    ASSERT_TRUE(platform::WriteFileBytes(csv, "old"));
    ASSERT_TRUE(platform::WriteFileBytes(xls, "old"));
    EXPECT_FALSE(connection.Export(sql, csv));
    // The .csv is emptied even when the query fails or returns nothing, while the .xls is left
    // untouched.
    EXPECT_EQ(FileBytes(csv), "");
    EXPECT_FALSE(connection.Export(sql, xls));
    EXPECT_EQ(FileBytes(xls), "old");
  }
}

TEST_F(ExportTest, AStatementThatWritesRunsOnce) {
  connection.Export("UPDATE n SET v = v + 10 RETURNING v", dir.File("out.csv"));
  // The change is committed once the cursor lets go of the statement.
  recordset.Close();
  // Each value rose by 10 exactly once; a second run would give 21,22,23.
  EXPECT_EQ(QueryOne(bank, "SELECT group_concat(v) FROM n"), "11,12,13");
}

TEST_F(ExportTest, ExportReplacesTheOpenQuery) {
  ASSERT_TRUE(recordset.Query("SELECT * FROM n"));
  ASSERT_EQ(recordset.RowCount(), 3);
  ASSERT_TRUE(connection.Export(query, dir.File("out.txt")));
  // The shared recordset now holds the export query, which returns the two rows of t.
  EXPECT_EQ(recordset.RowCount(), 2);
}

TEST_F(ExportTest, FilesThatCannotBeWritten) {
  EXPECT_FALSE(connection.Export(query, dir.File("missing/out.csv")));
  EXPECT_FALSE(connection.Export(query, dir.File("missing/out.xls")));
  EXPECT_FALSE(platform::DirectoryExists(dir.File("missing")));
}

TEST_F(ExportTest, AHandlerCannotStartAnotherExport) {
  const std::string inner = dir.File("inner.csv");
  int calls = 0;
  db::SetDispatchHook([&] {
    ++calls;
    // Inside the hook, another export from this connection or from a fresh one is refused and
    // writes nothing.
    EXPECT_FALSE(connection.Export(query, inner));
    db::DbConnection other;
    EXPECT_FALSE(other.Export(query, dir.File("other.xls")));
  });
  const std::string file = dir.File("out.xls");
  ASSERT_TRUE(connection.Export(query, file));
  EXPECT_GT(calls, 0);
  EXPECT_FALSE(platform::FileExists(inner));
  EXPECT_FALSE(platform::FileExists(dir.File("other.xls")));
  EXPECT_EQ(FileBytes(file), Bof() + Label(0, 0, G("名称")) + Label(0, 1, "b") + Label(1, 0, "p") +
                                 Label(1, 1, "a") + Label(2, 0, "q") + Blank(2, 1) + Eof());
  db::SetDispatchHook(nullptr);
  // Once the hook is removed, the same export succeeds, so the refusal came only from nesting.
  EXPECT_TRUE(connection.Export(query, inner));
}

TEST_F(ExportTest, TableDefinitionTransactionsAndMaintenance) {
  ASSERT_TRUE(connection.CreateTable("t2"));
  EXPECT_EQ(QueryOne(bank, "SELECT sql FROM sqlite_master WHERE name = 't2'"),
            "CREATE TABLE t2 ( id INTEGER PRIMARY KEY )");
  ASSERT_TRUE(connection.AddColumn("t2", "c", "INTEGER", 8));
  EXPECT_EQ(QueryOne(bank, "SELECT type FROM pragma_table_info('t2') WHERE name = 'c'"),
            "TEXT(50)");
  EXPECT_FALSE(connection.CreateTable("t2"));
  // The failed create leaves the library's message in ErrorText.
  EXPECT_NE(connection.ErrorText(), "");

  ASSERT_TRUE(connection.BeginTransaction());
  ASSERT_TRUE(connection.Execute("INSERT INTO n VALUES (4)"));
  ASSERT_TRUE(connection.Rollback());
  EXPECT_EQ(QueryOne(bank, "SELECT count(*) FROM n"), "3");
  ASSERT_TRUE(connection.BeginTransaction());
  ASSERT_TRUE(connection.Execute("INSERT INTO n VALUES (4)"));
  ASSERT_TRUE(connection.Commit());
  EXPECT_EQ(QueryOne(bank, "SELECT count(*) FROM n"), "4");
  // With no transaction open, Commit fails.
  EXPECT_FALSE(connection.Commit());

  EXPECT_EQ(connection.VersionText(), sqlite3_libversion());
  EXPECT_TRUE(connection.Vacuum());
  EXPECT_TRUE(connection.ClearTable("n"));
  EXPECT_EQ(QueryOne(bank, "SELECT count(*) FROM n"), "0");
  EXPECT_TRUE(connection.DropTable("n"));
  EXPECT_EQ(QueryOne(bank, "SELECT count(*) FROM sqlite_master WHERE name = 'n'"), "0");
}

using ConnectionWithoutDatabaseTest = testing_support::ConnectorsTest;

TEST_F(ConnectionWithoutDatabaseTest, EveryOperationGivesNoResult) {
  EXPECT_FALSE(connection.CreateTable("t"));
  EXPECT_FALSE(connection.AddColumn("t", "c"));
  EXPECT_FALSE(connection.Commit());
  EXPECT_FALSE(connection.Rollback());
  EXPECT_FALSE(connection.BeginTransaction());
  EXPECT_EQ(connection.ErrorText(), "");
  EXPECT_EQ(connection.VersionText(), "");
  EXPECT_FALSE(connection.Vacuum());
  EXPECT_FALSE(connection.ClearTable("t"));
  EXPECT_FALSE(connection.DropTable("t"));
  const std::string csv = dir.File("out.csv");
  EXPECT_FALSE(connection.Export("SELECT 1", csv));
  // Even without a database the .csv is created empty, while the .xls is not created.
  EXPECT_TRUE(platform::FileExists(csv));
  EXPECT_EQ(FileBytes(csv), "");
  EXPECT_FALSE(connection.Export("SELECT 1", dir.File("out.xls")));
  EXPECT_FALSE(platform::FileExists(dir.File("out.xls")));
}

TEST(FileExtensionTest, LastDotOfTheFileName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"out.txt", ".txt"},
      {"dir/out.csv", ".csv"},
      {"dir.d/out", ""},
      {"dir.d\\out", ""},
      {"out.tar.gz", ".gz"},
      {".hidden", ".hidden"},
      {"out.", "."},
      {"a.b c", ""},
      {"my file.xls", ".xls"},
      {"", ""},
      {G("题库.xls"), ".xls"},
      // 0x815C is one character whose trail byte is a backslash.
      {"a.b\x81\x5C", ".b\x81\x5C"},
  };
  for (const auto& [path, ext] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(db::FileExtension(path), ext);
  }
  // TextFromPointer stops at the first zero byte and gives an empty text for a null pointer.
  EXPECT_EQ(db::TextFromPointer("abc\0def"), "abc");
  EXPECT_EQ(db::TextFromPointer(nullptr), "");
}

}  // namespace
