/*
 * Checks that the DbConnection and DbRecordset facade, once opened with DbKindMysql, sends its
 * work to the shared MySQL database and recordset. It also checks that a bank table reads back the
 * same through SQLite and MySQL. SetUp resets DbKind and creates the shared connectors before the
 * MariaDB fixture connects `db` to the per-test `scratch` database. TearDown closes both
 * recordsets before their databases, then destroys the connectors. ReadAll reads rows through the
 * facade, so the same reader serves either kind.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "database/db_connection.h"
#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/mysql_database.h"
#include "database/mysql_recordset.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"
#include "mysql_server.h"
#include "support/test_support.h"

using testing_support::G;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Bank columns in the order ReadAll stores them, so row[0] is id, row[1] to row[3] are the texts
// and row[4] to row[6] are the numbers.
const char* const kColumns[] = {"id", "Title", "Tmnr", "Answer", "did", "type", "error"};

class MysqlFacadeTest : public mysql_testing::MysqlTest {
 protected:
  // Connectors are created before the base SetUp, which may skip or fail the test, because gtest
  // still runs TearDown and TearDown closes the shared objects.
  void SetUp() override {
    db::DbKind = 0;
    db::CreateConnectors();
    MysqlTest::SetUp();
  }
  void TearDown() override {
    db::SharedSqliteRecordset->Close();
    db::SharedSqliteDatabase->Close();
    db::SharedMysqlRecordset->Close();
    db::SharedMysqlDatabase->Close();
    db::DestroyConnectors();
    db::DbKind = 0;
    MysqlTest::TearDown();
  }

  // Targets the fixture's `scratch` database, so the facade sees tables the test made through
  // `db`; the empty fifth argument leaves the charset to the facade.
  bool OpenMysql() {
    return connection.Open("localhost", server->user, server->password, scratch, {},
                           db::DbKindMysql);
  }

  // Every row of the result, read the way the exam-entry window loads its questions.
  Rows ReadAll(const std::string& sql) {
    Rows rows;
    // Attached on every call because the connection may have been reopened with another kind in
    // between, as the first test does; EXPECT is used because ASSERT cannot return a value here.
    EXPECT_TRUE(recordset.Attach(connection));
    EXPECT_TRUE(recordset.Query(sql));
    // The count is taken once and the loop steps with Next, so exactly n rows are read whatever
    // Next returns.
    const int n = recordset.RowCount();
    for (int i = 0; i < n; ++i) {
      std::vector<std::string> row;
      for (const char* column : kColumns) {
        std::string text;
        EXPECT_TRUE(recordset.ReadText(column, text)) << column;
        row.push_back(text);
      }
      rows.push_back(row);
      recordset.Next();
    }
    // Closing frees the result before the next Attach or query on this recordset.
    recordset.Close();
    return rows;
  }

  testing_support::TempDir dir;
  db::DbConnection connection;
  db::DbRecordset recordset;
};

TEST_F(MysqlFacadeTest, ABankTableReadsAlikeFromSqliteAndMysql) {
  auto questions = testing_support::GenerateQuestions(40);
  // Row 4 gets a title whose last character has a backslash trail byte, and row 5 gets a quote, a
  // backslash and a question mark. These bytes would break a naive escape or placeholder fill.
  questions[4].title = "運輸：行車時「運」字的尾字節是反斜杠？";
  questions[5].tmnr = "A'|B\\|C?|D";
  const std::string bank = dir.File("bank.db");
  testing_support::MakeBank(bank, "题库", questions);
  const std::string query =
      "SELECT * FROM KS_SJTK where ((type=0 or type=1 or type=2)) order by id";

  ASSERT_TRUE(connection.Open(bank, db::DbKindSqlite));
  const Rows fromSqlite = ReadAll(query);
  ASSERT_EQ(fromSqlite.size(), 40u);
  EXPECT_EQ(fromSqlite[4][1], G(questions[4].title));

  // The same rows in MariaDB, every text placed as an escaped value.
  ASSERT_TRUE(
      db.Execute("CREATE TABLE KS_SJTK (id int primary key, Title text, Tmnr text, "
                 "Answer varchar(10), did int, type int, error int)"));
  // This loader talks to `db` directly, not through the facade, so the MySQL copy exists before
  // the facade opens it.
  db::MysqlRecordset loader;
  ASSERT_TRUE(loader.Attach(db));
  for (const auto& row : fromSqlite) {
    // Three entries place the three `?` values; the numeric columns are spliced in as the text
    // SQLite returned.
    std::vector<std::int32_t> flags(3);
    ASSERT_TRUE(loader.Query("INSERT INTO KS_SJTK VALUES (" + row[0] + ", ?, ?, ?, " + row[4] +
                                 ", " + row[5] + ", " + row[6] + ")",
                             1, row[1], row[2], row[3], &flags))
        << db.ErrorText();
  }

  ASSERT_TRUE(OpenMysql()) << db::SharedMysqlDatabase->ErrorText();
  // Open records the chosen kind in the global, which decides where later facade calls go.
  EXPECT_EQ(db::DbKind, db::DbKindMysql);
  // Same query, same reader: every field, numbers included, must match the SQLite text exactly.
  EXPECT_EQ(ReadAll(query), fromSqlite);
}

TEST_F(MysqlFacadeTest, FacadeOperationsForwardToMysql) {
  ASSERT_TRUE(OpenMysql()) << db::SharedMysqlDatabase->ErrorText();
  // The charset left out is GBK.
  EXPECT_EQ(One("select @@character_set_client"), "gbk");
  ASSERT_TRUE(connection.Execute("create table t (id int, v varchar(10))"));
  ASSERT_TRUE(connection.Execute("insert into t values (1, 'a'), (2, 'b'), (3, 'c')"));
  ASSERT_TRUE(recordset.Attach(connection));

  // Mode 2 takes the text as a table name, so this reads all of t: 3 rows, 2 columns.
  ASSERT_TRUE(recordset.Query("t", 2));
  EXPECT_EQ(recordset.RowCount(), 3);
  EXPECT_EQ(recordset.ColumnCount(), 2);
  // Column positions start at 0, so position 1 is v.
  EXPECT_EQ(recordset.ColumnName(1), "v");
  EXPECT_EQ(recordset.ColumnIndex("v"), 1);
  EXPECT_TRUE(recordset.Last());
  std::string text;
  EXPECT_TRUE(recordset.ReadText("v", text));
  EXPECT_EQ(text, "c");
  EXPECT_TRUE(recordset.First());
  EXPECT_TRUE(recordset.ReadText("v", text));
  EXPECT_EQ(text, "a");
  recordset.Close();
  // Unlike SQLite, the count is gone with the result.
  EXPECT_EQ(recordset.RowCount(), 0);

  EXPECT_TRUE(recordset.Exists("t", "id=2"));
  EXPECT_FALSE(recordset.Exists("t", "id=9"));
  // DeleteWhere succeeds even when no row matches; Changes then reports the rows the last
  // statement touched: 1, then 0.
  EXPECT_TRUE(recordset.DeleteWhere("t", "id=2"));
  EXPECT_EQ(connection.Changes(), 1);
  EXPECT_TRUE(recordset.DeleteWhere("t", "id=2"));
  EXPECT_EQ(connection.Changes(), 0);
  EXPECT_FALSE(recordset.Exists("t", "id=2"));
  // Only ids 1 and 3 remain, so 2 rows change.
  ASSERT_TRUE(connection.Execute("update t set v='z' where id<>2"));
  EXPECT_EQ(connection.Changes(), 2);
  EXPECT_FALSE(connection.Execute("select * from missing"));

  // A new open closes the old connection; the cursor attaches again.
  ASSERT_TRUE(OpenMysql());
  ASSERT_TRUE(recordset.Attach(connection));
  // Reading 2 after the reopen shows the earlier delete reached the database.
  ASSERT_TRUE(recordset.Query("select count(*) as n from t"));
  EXPECT_TRUE(recordset.ReadText("n", text));
  EXPECT_EQ(text, "2");

  connection.Close();
  EXPECT_FALSE(db::SharedMysqlDatabase->IsConnected());
  EXPECT_FALSE(connection.Execute("select 1"));

  EXPECT_FALSE(connection.Open("localhost", server->user, server->password + "x", scratch, {},
                               db::DbKindMysql));
}

TEST_F(MysqlFacadeTest, ReadersBuildersAndConnectionStatementsForwardToMysql) {
  ASSERT_TRUE(OpenMysql()) << db::SharedMysqlDatabase->ErrorText();
  ASSERT_TRUE(recordset.Attach(connection));
  // The later id=1 and id<3 lookups show the new table has an id column that AddRecord numbers
  // from 1.
  ASSERT_TRUE(connection.CreateTable("q"));
  // The type and size given are not what MySQL stores: the column comes out varchar(50).
  ASSERT_TRUE(connection.AddColumn("q", "v", "int", 4));
  EXPECT_EQ(One("select column_type from information_schema.columns where table_schema = "
                "database() and table_name = 'q' and column_name = 'v'"),
            "varchar(50)");
  ASSERT_TRUE(connection.AddColumn("q", "b"));
  // b becomes a blob so that the raw bytes below, including a zero byte, can be stored.
  ASSERT_TRUE(connection.Execute("alter table q modify b blob"));

  EXPECT_TRUE(recordset.AddRecord("q", "v='2.5'"));
  EXPECT_TRUE(recordset.UpdateWhere("q", "v='2020-01-15 12:30:10'", "id=1"));
  // After these steps row 1 holds the date text and row 2 holds '-1'.
  EXPECT_TRUE(recordset.AddRecord("q", "v='-1'"));
  // The value goes in escaped: quotes, a 5C trail byte and a zero byte survive.
  const std::string raw = "a'\xDF\x5C" + std::string(1, '\0') + "z";
  EXPECT_TRUE(recordset.WriteValue("q", "b", "id=2", db::ByteSet(raw.begin(), raw.end())));
  // With an empty condition this adds row 3 with v set to 7, as the count of 3 below shows.
  EXPECT_TRUE(recordset.WriteValueMysql("q", "v", {}, db::ByteSet{'7'}));

  ASSERT_TRUE(recordset.Query("select * from q order by id"));
  EXPECT_EQ(recordset.RowCount(), 3);
  db::DateTime when = 0;
  EXPECT_TRUE(recordset.ReadDateTime("v", when));
  EXPECT_DOUBLE_EQ(when, db::MakeDateTime(2020, 1, 15, 12, 30, 10));
  ASSERT_TRUE(recordset.Next());
  bool flag = false;
  // '-1' reads as true: the bool comes from the number, not the word.
  EXPECT_TRUE(recordset.ReadBool("v", flag));
  EXPECT_TRUE(flag);
  std::int64_t big = 0;
  EXPECT_TRUE(recordset.ReadInt64("v", big));
  EXPECT_EQ(big, -1);
  db::ByteSet bytes;
  EXPECT_TRUE(recordset.ReadBytes("b", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), raw);
  ASSERT_TRUE(recordset.Next());
  double d = 0;
  float f = 0;
  EXPECT_TRUE(recordset.ReadDouble("v", d));
  EXPECT_TRUE(recordset.ReadFloat("v", f));
  EXPECT_EQ(d, 7.0);
  EXPECT_EQ(f, 7.0f);
  EXPECT_FALSE(recordset.ReadDouble("nope", d));

  const std::string file = dir.File("out.txt");
  // Each exported row is the fields joined by "|" and ends in two CRLF pairs, as in
  // "2|-1\r\n\r\n".
  EXPECT_TRUE(connection.Export("select id, v from q where id < 3 order by id", file, "|"));
  std::FILE* in = std::fopen(file.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  char buffer[256] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
  std::fclose(in);
  EXPECT_EQ(std::string(buffer, n), "1|2020-01-15 12:30:10\r\n\r\n2|-1\r\n\r\n");

  // InnoDB is a transactional engine, so the rollback below can bring the cleared row back.
  ASSERT_TRUE(connection.Execute("alter table q engine=InnoDB"));
  ASSERT_TRUE(connection.BeginTransaction());
  ASSERT_TRUE(connection.ClearTable("q"));
  ASSERT_TRUE(connection.Rollback());
  EXPECT_TRUE(recordset.Exists("q", "id=1"));
  ASSERT_TRUE(connection.BeginTransaction());
  ASSERT_TRUE(connection.ClearTable("q"));
  ASSERT_TRUE(connection.Commit());
  EXPECT_FALSE(recordset.Exists("q", "id=1"));

  EXPECT_TRUE(connection.Vacuum());
  // The facade's version text is the shared database's VersionText with argument 1.
  EXPECT_EQ(connection.VersionText(), db::SharedMysqlDatabase->VersionText(1));
  EXPECT_TRUE(connection.DropTable("q"));
  // The second drop fails, and the error text names the table.
  EXPECT_FALSE(connection.DropTable("q"));
  EXPECT_NE(connection.ErrorText().find("q"), std::string::npos);
}

TEST_F(MysqlFacadeTest, BuildersRunOneStatementOnly) {
  ASSERT_TRUE(OpenMysql()) << db::SharedMysqlDatabase->ErrorText();
  ASSERT_TRUE(recordset.Attach(connection));
  // Each case hides a second statement in a table name, column spec or condition, some ending with
  // "--" to comment out the rest.
  const std::string hidden = "; DROP TABLE victim";
  const std::pair<const char*, std::function<bool()>> cases[] = {
      {"ClearTable", [&] { return connection.ClearTable("w" + hidden); }},
      {"DropTable", [&] { return connection.DropTable("w" + hidden); }},
      {"CreateTable", [&] { return connection.CreateTable("n` (a int)" + hidden + " -- "); }},
      {"AddColumn", [&] { return connection.AddColumn("w", "c int" + hidden); }},
      {"UpdateWhere", [&] { return recordset.UpdateWhere("w", "a=2", "1)" + hidden + " -- "); }},
      {"DeleteWhere", [&] { return recordset.DeleteWhere("w", "1)" + hidden + " -- "); }},
      {"Exists", [&] { return recordset.Exists("w", "1" + hidden); }},
  };
  for (const auto& [name, build] : cases) {
    SCOPED_TRACE(name);
    // Both tables are rebuilt for every case so that one case's damage cannot mask another's.
    ASSERT_TRUE(connection.Execute("drop table if exists w"));
    ASSERT_TRUE(connection.Execute("drop table if exists victim"));
    ASSERT_TRUE(connection.Execute("create table w (a int)"));
    ASSERT_TRUE(connection.Execute("insert into w values (1)"));
    ASSERT_TRUE(connection.Execute("create table victim (x int)"));
    // Each builder must refuse. Afterwards victim must still exist and w must still hold exactly
    // the value 1.
    EXPECT_FALSE(build());
    EXPECT_EQ(One("select count(*) from information_schema.tables where table_schema = "
                  "database() and table_name = 'victim'"),
              "1");
    EXPECT_EQ(One("select group_concat(a) from w"), "1");
  }
  // A trailing separator with nothing after it is accepted, and w is emptied.
  EXPECT_TRUE(connection.ClearTable("w ; "));
  EXPECT_EQ(One("select count(*) from w"), "0");
}

}  // namespace
