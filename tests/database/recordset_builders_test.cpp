/*
 * Tests the statement builders of the DbRecordset facade, DbConnection and SqliteDatabase against
 * a SQLite bank. Each test builds a fresh bank file holding a table t with a single row, id 3, and
 * opens it as the shared database. It then traces the SQL of every statement that handle starts to
 * run into `statements`. The tests check both the exact text each builder produced and what ends
 * up stored, read back through One. They also cover typed readers, the shared query result, and
 * DbKind values that make the facade do nothing.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "database/db_connection.h"
#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"
#include "support/connectors_fixture.h"
#include "support/test_support.h"
#include "support/typed_readers.h"

using testing_support::DateTimeValue;
using testing_support::G;

namespace {

// Trace callback for SQLITE_TRACE_STMT. The context is the fixture's vector and the last argument
// is the unexpanded SQL, so bound parameters stay as "?" (which is why the WriteValue test sees
// "c=?"). The trace type and statement pointer are ignored, and 0 is returned as sqlite3_trace_v2
// expects.
int RecordStatement(unsigned, void* statements, void*, void* sql) {
  static_cast<std::vector<std::string>*>(statements)->push_back(static_cast<const char*>(sql));
  return 0;
}

using Reads = std::vector<testing_support::ReadCase<db::DbRecordset>>;

class RecordsetBuildersTest : public testing_support::ConnectorsTest {
 protected:
  // Order matters here. The bank and table t must exist before OpenSqlite, and the trace can only
  // be installed once the shared database has a handle.
  void SetUp() override {
    ConnectorsTest::SetUp();
    bank = dir.File("bank.db");
    testing_support::MakeBank(bank, "builders", testing_support::GenerateQuestions(3));
    // The single row has id 3, so rows added later get ids 4, 5 and so on. The AddRecord check
    // filters on id > 3 and the WriteValue test reads ids 4 and 5.
    testing_support::ExecuteOn(
        bank,
        "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT, c Blob, f REAL, big INTEGER, "
        "flag TEXT, d TEXT);"
        "INSERT INTO t VALUES (3, 'x', 'y', x'00FF', 0.1, 9007199254740993, '真', "
        "'2024年2月29日');");
    // A fatal failure while opening ends SetUp here, before GetHandle is called on a database that
    // never opened.
    ASSERT_NO_FATAL_FAILURE(OpenSqlite(bank));
    sqlite3_trace_v2(db::SharedSqliteDatabase->GetHandle(), SQLITE_TRACE_STMT, RecordStatement,
                     &statements);
  }
  // Returns the one value of sql as text, so the stored data can be compared with plain strings.
  std::string One(const std::string& sql) { return testing_support::QueryOne(bank, sql); }

  // What each typed reader of the facade gives for the row of t through the SQLite cursor.
  const Reads reads = {
      {"ReadFloat", &db::DbRecordset::ReadFloat, "f", 0.1f},
      {"ReadBool", &db::DbRecordset::ReadBool, "flag", true},
      {"ReadDateTime", &db::DbRecordset::ReadDateTime, "d", DateTimeValue{45351.0}},
      {"ReadDouble", &db::DbRecordset::ReadDouble, "f", 0.1},
      {"ReadInt64", &db::DbRecordset::ReadInt64, "big", std::int64_t{9007199254740993LL}},
      {"ReadBytes", &db::DbRecordset::ReadBytes, "c", db::ByteSet{0x00, 0xFF}},
  };

  std::string bank;
  // Filled by RecordStatement; each test clears it right before the call whose SQL it checks.
  std::vector<std::string> statements;
};

TEST_F(RecordsetBuildersTest, AddRecordBuildsItsInsertFromThePairs) {
  struct Case {
    const char* name;
    std::string assignments;
    std::string statement;  // empty: nothing runs
    bool result;
  };
  // Each case lists the raw pairs, the exact INSERT expected in the trace (empty when parsing must
  // reject the pairs before anything runs), and the result. A doubled quote stays inside its
  // value, so in 'p'',q=''r' the comma and the "=" do not start a new pair. A blank after a comma
  // stays part of the next column name, giving "(a, b)".
  const Case cases[] = {
      {"two pairs", "a='1',b='2'", "INSERT INTO t (a,b) VALUES ('1','2')", true},
      {"blank after the comma stays in the name", "a='1', b='x y'",
       "INSERT INTO t (a, b) VALUES ('1','x y')", true},
      {"comma inside a value", "a='x,y'", "INSERT INTO t (a) VALUES ('x,y')", true},
      {"comma and pair marks inside a doubled-quote value", "a='p'',q=''r',b='s'",
       "INSERT INTO t (a,b) VALUES ('p'',q=''r','s')", true},
      {"empty value", "a=''", "INSERT INTO t (a) VALUES ('')", true},
      {"GBK value", G("a='中文，值,2'"), "INSERT INTO t (a) VALUES ('中文，值,2')", true},
      {"last value unclosed", "a='1',b='2", "", false},
      {"last pair without quotes", "a='1',b=2", "", false},
      {"text after a value", "a='1'x,b='2'", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    statements.clear();
    // A successful statement before each call leaves a known first trace entry and an empty error
    // text. An unchanged error text afterwards then shows that a rejected case never reached
    // SQLite.
    ASSERT_TRUE(db::SharedSqliteDatabase->Execute("SELECT 1"));
    EXPECT_EQ(recordset.AddRecord("t", c.assignments), c.result);
    if (c.statement.empty()) {
      EXPECT_EQ(statements, std::vector<std::string>{"SELECT 1"});
      EXPECT_EQ(db::SharedSqliteDatabase->ErrorText(), "");  // nothing was even prepared
    } else {
      EXPECT_EQ(statements, (std::vector<std::string>{"SELECT 1", c.statement}));
    }
  }
  // Without any pair the statement has empty lists, which the library refuses.
  EXPECT_FALSE(recordset.AddRecord("t", "a=1"));
  EXPECT_EQ(db::SharedSqliteDatabase->ErrorText(), "near \")\": syntax error");
  // Checks the six rows the accepted cases inserted, each shown as a/b with '-' for a NULL b.
  // Doubled quotes are stored as single ones and the empty value shows as "/-".
  EXPECT_EQ(One("SELECT group_concat(a || '/' || ifnull(b, '-'), ';') FROM t WHERE id > 3"),
            "1/2;1/x y;x,y/-;p',q='r/s;/-;中文，值,2/-");
}

// The SET list is passed through unchanged, doubled quote included, while the condition is wrapped
// in parentheses. On failure SQLite's message stays readable through ErrorText.
TEST_F(RecordsetBuildersTest, UpdateWhere) {
  EXPECT_TRUE(recordset.UpdateWhere("t", "a='1', b='it''s'", "id=3"));
  EXPECT_EQ(statements.back(), "UPDATE t SET a='1', b='it''s' WHERE (id=3)");
  EXPECT_EQ(One("SELECT a || b FROM t WHERE id=3"), "1it's");
  EXPECT_FALSE(recordset.UpdateWhere("t", "nope='1'", "id=3"));
  EXPECT_EQ(db::SharedSqliteDatabase->ErrorText(), "no such column: nope");
}

// Each case hides a second statement after an otherwise valid argument. The builder must return
// false before anything runs: nothing traced, victim still present, and w still holding its single
// row.
TEST_F(RecordsetBuildersTest, BuildersRunOneStatementOnly) {
  struct Case {
    const char* name;
    std::function<bool()> build;
  };
  db::SqliteDatabase& database = *db::SharedSqliteDatabase;
  const std::string hidden = "; DROP TABLE victim";
  const Case cases[] = {
      {"ClearTable", [&] { return connection.ClearTable("w" + hidden); }},
      {"DropTable", [&] { return connection.DropTable("w" + hidden); }},
      {"CreateTable",
       [&] { return connection.CreateTable("n (a)" + hidden + "; CREATE TABLE m"); }},
      {"AddColumn", [&] { return connection.AddColumn("w", "c TEXT" + hidden + "; --"); }},
      {"UpdateWhere", [&] { return recordset.UpdateWhere("w", "a='2'", "1)" + hidden + "; --"); }},
      {"DeleteWhere", [&] { return recordset.DeleteWhere("w", "1)" + hidden + "; SELECT (1"); }},
      {"back-end ClearTable", [&] { return database.ClearTable("w" + hidden); }},
      {"back-end RenameTable", [&] { return database.RenameTable("w", "w2" + hidden); }},
      {"back-end CreateIndex",
       [&] { return database.CreateIndex("w", "a)" + hidden + "; --", "i"); }},
      {"back-end CreateView", [&] { return database.CreateView("v", "SELECT 1" + hidden); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds w and victim for every case, so a case that did drop or empty a table cannot hide a
    // failure in the next one.
    ASSERT_TRUE(
        connection.Execute("DROP TABLE IF EXISTS w; DROP TABLE IF EXISTS victim;"
                           "CREATE TABLE w (a); INSERT INTO w VALUES ('1');"
                           "CREATE TABLE victim (x)"));
    statements.clear();
    EXPECT_FALSE(c.build());
    // gtest evaluates the streamed front() only when the expectation fails, so a passing case
    // never reads an empty vector.
    EXPECT_TRUE(statements.empty()) << statements.front();
    EXPECT_EQ(One("SELECT count(*) FROM sqlite_master WHERE name='victim'"), "1");
    EXPECT_EQ(One("SELECT group_concat(a) FROM w"), "1");
  }
  // Blanks and semicolons after the one statement are no second statement.
  EXPECT_TRUE(connection.ClearTable("w ; ;\r\n\t "));
  EXPECT_EQ(One("SELECT count(*) FROM w"), "0");
  EXPECT_TRUE(connection.DropTable("w;"));
  EXPECT_EQ(One("SELECT count(*) FROM sqlite_master WHERE name='w'"), "0");
}

// The builders run through their own statements. The shared cursor keeps standing on row 1 with
// its count of 3, and Next still moves on to the third question.
TEST_F(RecordsetBuildersTest, BuildersLeaveTheSharedResultAlone) {
  ASSERT_TRUE(recordset.Query("SELECT id FROM KS_SJTK ORDER BY id"));
  ASSERT_TRUE(recordset.Next());
  EXPECT_TRUE(recordset.AddRecord("t", "a='new'"));
  EXPECT_TRUE(recordset.UpdateWhere("t", "b='z'", "a='new'"));
  EXPECT_EQ(db::SharedSqliteRecordset->Position(), 1);
  EXPECT_EQ(recordset.RowCount(), 3);
  EXPECT_TRUE(recordset.Next());
  std::string id;
  recordset.ReadText("id", id);
  EXPECT_EQ(id, "3");
}

// WriteValue binds the bytes as a blob. With a condition it traces an UPDATE; with an empty
// condition an INSERT that creates id 4; with the defaults an INSERT of a zero-length blob at id
// 5. Each call closes the shared cursor and sets the count to -1, even when the table is missing.
TEST_F(RecordsetBuildersTest, WriteValueStoresTheBytesAndEndsTheSharedResult) {
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK"));
  const std::string gbk = G("中");
  const db::ByteSet bytes{0x00, 0xFF, 'a', static_cast<std::uint8_t>(gbk[0]),
                          static_cast<std::uint8_t>(gbk[1])};
  EXPECT_TRUE(recordset.WriteValue("t", "c", "id=3", bytes));
  EXPECT_EQ(statements.back(), "update t set c=? where id=3");
  EXPECT_EQ(One("SELECT hex(c) || '/' || typeof(c) FROM t WHERE id=3"), "00FF61D6D0/blob");
  EXPECT_FALSE(db::SharedSqliteRecordset->IsOpen());
  EXPECT_EQ(recordset.RowCount(), -1);
  EXPECT_FALSE(recordset.Next());

  EXPECT_TRUE(recordset.WriteValue("t", "c", "", db::ByteSet{'b'}));
  EXPECT_EQ(statements.back(), "insert into t (c) values (?)");
  EXPECT_EQ(One("SELECT hex(c) || '/' || typeof(c) FROM t WHERE id=4"), "62/blob");
  EXPECT_TRUE(recordset.WriteValue("t", "c"));
  EXPECT_EQ(One("SELECT length(c) || '/' || typeof(c) FROM t WHERE id=5"), "0/blob");

  EXPECT_FALSE(recordset.WriteValue("missing", "c", "id=3", bytes));
  EXPECT_FALSE(db::SharedSqliteRecordset->IsOpen());
  EXPECT_EQ(recordset.RowCount(), -1);
}

// With DbKind 0 the generic WriteValue and the MySQL variant refuse, while WriteValueSqlite still
// writes 'q'. Once the connection is closed, WriteValueSqlite fails and 'q' stays stored.
TEST_F(RecordsetBuildersTest, WriteValueSqliteIgnoresTheKindButNeedsTheConnection) {
  db::DbKind = 0;
  EXPECT_FALSE(recordset.WriteValue("t", "c", "id=3", db::ByteSet{'q'}));
  EXPECT_TRUE(recordset.WriteValueSqlite("t", "c", "id=3", db::ByteSet{'q'}));
  EXPECT_EQ(One("SELECT c FROM t WHERE id=3"), "q");
  EXPECT_FALSE(recordset.WriteValueMysql("t", "c", "id=3", db::ByteSet{'r'}));

  db::DbKind = db::DbKindSqlite;
  connection.Close();  // the shared cursor still holds the closed connection's handle
  EXPECT_FALSE(recordset.WriteValueSqlite("t", "c", "id=3", db::ByteSet{'r'}));
  EXPECT_EQ(One("SELECT c FROM t WHERE id=3"), "q");
}

TEST_F(RecordsetBuildersTest, TypedReadersForwardToTheSqliteCursor) {
  ASSERT_TRUE(recordset.Query("SELECT * FROM t"));
  testing_support::ExpectReads(recordset, reads);
  // Reading "F" instead of "f" finds no column, so the read is expected to fail; the trailing
  // false is the expected result.
  testing_support::ExpectReads(recordset, {{"ReadDouble", &db::DbRecordset::ReadDouble, "F", 0.0,
                                            false}});  // names match byte for byte
}

// For each kind value without meaning, the readers must leave their variable as it was, and both
// builders must return false without tracing anything. After the valid kind is restored, t still
// has only its original row.
TEST_F(RecordsetBuildersTest, KindsWithoutMeaningTouchNothing) {
  ASSERT_TRUE(recordset.Query("SELECT * FROM t"));
  for (int kind : {0, 2, -1}) {
    SCOPED_TRACE(kind);
    db::DbKind = kind;
    testing_support::ExpectReadsLeaveTheVariable(recordset, reads);
    statements.clear();
    EXPECT_FALSE(recordset.AddRecord("t", "a='1'"));
    EXPECT_FALSE(recordset.UpdateWhere("t", "a='1'", "id=3"));
    EXPECT_TRUE(statements.empty());
  }
  db::DbKind = db::DbKindSqlite;
  EXPECT_EQ(One("SELECT count(*) FROM t"), "1");
}

}  // namespace
