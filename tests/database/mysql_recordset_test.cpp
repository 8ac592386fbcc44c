/*
 * Tests MysqlRecordset against the per-test GBK database that the MariaDB fixture connects as
 * `db`. SetUp attaches `rs` to `db` once the base SetUp succeeds; TearDown closes `rs` before the
 * base closes `db` and drops the database. Cases cover `?` values placed by the flag array,
 * byte-exact GBK text, cursor moves, empty and multi-result answers, exact-name column lookup and
 * text conversion by the typed readers. They also cover refusal after `db` is closed, even when a
 * new connection reuses the old handle's address.
 */
#include "database/mysql_recordset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "database/mysql_database.h"
#include "database/mysql_text_values.h"
#include "mysql_server.h"
#include "support/test_support.h"
#include "support/typed_readers.h"

using testing_support::DateTimeValue;
using testing_support::G;

namespace {

class MysqlRecordsetTest : public mysql_testing::MysqlTest {
 protected:
  void SetUp() override {
    MysqlTest::SetUp();
    // A skipped or failed base SetUp leaves `db` unconnected, so attaching would only add a second
    // failure.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(rs.Attach(db));
  }
  void TearDown() override {
    // The cursor is closed before the base TearDown closes the connection it uses.
    rs.Close();
    MysqlTest::TearDown();
  }
  void Exec(const std::string& sql) {
    // An ASSERT in a void helper returns only from the helper, so the test goes on after a failure
    // here.
    ASSERT_TRUE(db.Execute(sql)) << sql << ": " << db.ErrorText();
  }
  // Table t: ids 1 to 3 with the words "one", "two", "three".
  void MakeThreeRows() {
    Exec("create table t (id int, v varchar(10))");
    Exec("insert into t values (1, 'one'), (2, 'two'), (3, 'three')");
  }
  std::string Text(const std::string& column) {
    std::string text;
    // A failed read is reported with the column name, and "" is returned.
    EXPECT_TRUE(rs.ReadText(column, text)) << column;
    return text;
  }

  db::MysqlRecordset rs;
};

TEST_F(MysqlRecordsetTest, ValuesFillTheMarksInOrderAndNeverCaptureEachOther) {
  Exec("create table t (a varchar(20), b varchar(20), c varchar(20))");
  // The first value brings its own "?": the second value must still go to the second mark.
  std::vector<std::int32_t> flags(3);
  // Mode 1 with three flag entries places the three values in order, each escaped and quoted.
  ASSERT_TRUE(rs.Query("insert into t values (?, ?, ?)", 1, "x?", "it's", "z", &flags))
      << db.ErrorText();
  ASSERT_TRUE(rs.Query("select a, b, c from t"));
  EXPECT_EQ(Text("a"), "x?");
  EXPECT_EQ(Text("b"), "it's");
  EXPECT_EQ(Text("c"), "z");

  // Five entries place three values; the caller's array is cut to three.
  std::vector<std::int32_t> five(5);
  ASSERT_TRUE(rs.Query("select ? as p, ? as q, ? as r", 1, "1", "2", {}, &five));
  // Query shrinks the caller's vector to the three values the statement's marks can take.
  EXPECT_EQ(five.size(), 3u);
  EXPECT_EQ(Text("p"), "1");
  EXPECT_EQ(Text("q"), "2");
  EXPECT_EQ(Text("r"), "");  // counted but not given: ''

  // One entry leaves the second mark in the statement, which the server rejects.
  std::vector<std::int32_t> one(1);
  EXPECT_FALSE(rs.Query("select ? as p, ? as q", 1, "x", "y", {}, &one));
  // A failed query keeps no result and leaves the server's error code on `db`.
  EXPECT_FALSE(rs.HasResult());
  EXPECT_NE(db.ErrorCode(), 0u);

  // Without a flag array nothing is placed.
  EXPECT_FALSE(rs.Query("select ? as p", 1, "x"));
}

TEST_F(MysqlRecordsetTest, GbkTextsRoundTripByteForByte) {
  Exec("create table t (id int, a varchar(40))");
  // 運 is DF 5C: its trail byte is a backslash, which a byte-wise escape would double.
  const std::string trail5c = "\xDF\x5C";
  const std::string texts[] = {trail5c, trail5c + "'" + trail5c, G("进入系统"),
                               G("题库") + "\\" + trail5c + "\"", G("　全角　")};
  // One entry places only the first value; the empty extra arguments are ignored.
  std::vector<std::int32_t> flags(1);
  int id = 0;
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing_support::U(text));
    ++id;
    ASSERT_TRUE(
        rs.Query("insert into t values (" + std::to_string(id) + ", ?)", 1, text, {}, {}, &flags))
        << db.ErrorText();
    ASSERT_TRUE(
        rs.Query("select a, hex(a) as h, length(a) as n from t where id = " + std::to_string(id)));
    EXPECT_EQ(Text("a"), text);
    // The stored length in bytes must equal the source size: for trail5c alone that is 2, with no
    // byte doubled or lost.
    EXPECT_EQ(std::stoul(Text("n")), text.size());
  }
  // Only the quote gets a backslash: DF 5C is kept as one character, giving ' DF 5C \' '.
  EXPECT_EQ(rs.EscapeText(trail5c + "'"), "'" + trail5c + "\\''");

  // A literal in a statement text travels unconverted as well.
  Exec("insert into t values (99, '" + trail5c + G("啊") + "')");
  ASSERT_TRUE(rs.Query("select hex(a) as h from t where id = 99"));
  // The hex starts with DF5C unchanged, so no 5C was doubled on the way in.
  EXPECT_EQ(Text("h"), "DF5CB0A1");
}

TEST_F(MysqlRecordsetTest, MovesWalkTheStoredResult) {
  MakeThreeRows();
  ASSERT_TRUE(rs.Query("select id, v from t order by id"));
  // The stored result is counted at once and the cursor starts on row 1.
  EXPECT_EQ(rs.RowCount(), 3u);
  EXPECT_EQ(rs.ColumnCount(), 2);
  EXPECT_EQ(Text("v"), "one");
  EXPECT_TRUE(rs.Next());
  EXPECT_TRUE(rs.Next());
  EXPECT_EQ(Text("v"), "three");
  // Stepping past the last row fails and leaves no current row; ReadText then fails and clears the
  // text.
  EXPECT_FALSE(rs.Next());
  std::string text = "stale";
  EXPECT_FALSE(rs.ReadText("v", text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(rs.First());
  EXPECT_EQ(Text("id"), "1");
  EXPECT_TRUE(rs.Last());
  EXPECT_EQ(Text("id"), "3");
  // SeekRow counts from 0: 1 is id 2, and 3 is out of range and leaves no current row.
  EXPECT_TRUE(rs.SeekRow(1));
  EXPECT_EQ(Text("id"), "2");
  EXPECT_FALSE(rs.SeekRow(3));
  EXPECT_FALSE(rs.ReadText("id", text));

  // A second query replaces the first result.
  ASSERT_TRUE(rs.Query("select v from t where id > 1"));
  EXPECT_EQ(rs.RowCount(), 2u);
  // Every name is followed by a comma, the last one too.
  EXPECT_EQ(rs.ColumnNames(), "v,");

  rs.Close();
  // Close resets the counts and names to empty.
  EXPECT_EQ(rs.RowCount(), 0u);
  EXPECT_EQ(rs.ColumnCount(), 0);
  EXPECT_EQ(rs.ColumnNames(), "");
  EXPECT_FALSE(rs.ReadText("v", text));
  EXPECT_FALSE(rs.Next());
  EXPECT_FALSE(rs.First());
}

TEST_F(MysqlRecordsetTest, EmptyResultsAndStatementsWithoutRows) {
  Exec("create table t (id int, v varchar(10))");
  ASSERT_TRUE(rs.Query("select id, v from t"));
  // An empty select still holds a result whose columns are known, but it has no row to read or
  // reach with Last.
  EXPECT_TRUE(rs.HasResult());
  EXPECT_EQ(rs.RowCount(), 0u);
  EXPECT_EQ(rs.ColumnNames(), "id,v,");
  std::string text;
  EXPECT_FALSE(rs.ReadText("id", text));
  EXPECT_FALSE(rs.Next());
  EXPECT_FALSE(rs.Last());

  ASSERT_TRUE(rs.Query("insert into t values (1, 'a')"));
  EXPECT_FALSE(rs.HasResult());
  EXPECT_EQ(rs.RowCount(), 0u);
  EXPECT_EQ(rs.ColumnCount(), 0);
  // After a statement without rows AffectedRows is 0, even though one row was inserted.
  EXPECT_EQ(rs.AffectedRows(), 0u);
  EXPECT_EQ(db.ErrorCode(), 0u);

  // Mode 2 and up takes the text as a table name.
  EXPECT_TRUE(rs.Query("t", 2));
  EXPECT_EQ(rs.RowCount(), 1u);
  // Without mode 2, "t" is sent as a statement, which fails.
  EXPECT_FALSE(rs.Query("t"));
  EXPECT_FALSE(rs.Query("t", 0));
}

TEST_F(MysqlRecordsetTest, ARowsReadThatFailsHalfwayIsAFailure) {
  Exec("create table t (a int primary key)");
  Exec("create table u (x int, b int)");
  Exec("insert into t values (1), (2)");
  Exec("insert into u values (1, 10), (2, 20), (2, 21)");
  // The subquery errs only on the second row, after the first one was sent.
  EXPECT_FALSE(rs.Query("select a, (select b from u where u.x = t.a) as b from t order by a"));
  // No partial result is kept from the rows sent before the error.
  EXPECT_FALSE(rs.HasResult());
  EXPECT_NE(db.ErrorCode(), 0u);
  // The connection is still usable.
  EXPECT_TRUE(rs.Query("select 1 as one"));
  EXPECT_EQ(Text("one"), "1");
}

TEST_F(MysqlRecordsetTest, AProcedureCallLeavesTheConnectionUsable) {
  Exec("create procedure two() begin select 1 as a; select 2 as b; end");
  Exec("create procedure none() begin end");
  // The first result set is held; the server's further answers are read away.
  ASSERT_TRUE(rs.Query("call two()")) << db.ErrorText();
  EXPECT_EQ(rs.RowCount(), 1u);
  EXPECT_EQ(Text("a"), "1");
  // A call with no result set still succeeds; the next Execute shows that no pending answers were
  // left unread.
  ASSERT_TRUE(rs.Query("call none()")) << db.ErrorText();
  EXPECT_FALSE(rs.HasResult());
  EXPECT_TRUE(db.Execute("create table t (x int)")) << db.ErrorText();
  ASSERT_TRUE(rs.Query("select 3 as c")) << db.ErrorText();
  EXPECT_EQ(Text("c"), "3");

  // A later part of the call that fails makes the whole query a failure.
  Exec("create procedure bad() begin select 1 as a; select * from missing; end");
  EXPECT_FALSE(rs.Query("call bad()"));
  EXPECT_FALSE(rs.HasResult());
  // The error code comes from the failing second part, not from the first result.
  EXPECT_EQ(db.ErrorCode(), 1146u);
  ASSERT_TRUE(rs.Query("select 4 as d")) << db.ErrorText();
  EXPECT_EQ(Text("d"), "4");
}

TEST_F(MysqlRecordsetTest, ColumnsAreFoundByExactName) {
  // Two columns share the name id. The SQL escape \0 makes z the three bytes a, zero, b.
  ASSERT_TRUE(rs.Query("select 1 as id, 'x' as Title, 2 as id, null as n, 'a\\0b' as z"));
  EXPECT_EQ(rs.ColumnIndex(""), -1);
  // Lookup is case-sensitive and returns the first match, so "title" is not found and id gives 0.
  EXPECT_EQ(rs.ColumnIndex("title"), -1);
  EXPECT_EQ(rs.ColumnIndex("Title"), 1);
  EXPECT_EQ(rs.ColumnIndex("id"), 0);
  EXPECT_EQ(rs.ColumnName(-1), "");
  EXPECT_EQ(rs.ColumnName(5), "");
  EXPECT_EQ(rs.ColumnName(4), "z");
  EXPECT_EQ(rs.ColumnLength("nope"), -1);
  // The longest value in Title is the single character x.
  EXPECT_EQ(rs.ColumnMaxLength("Title"), 1);

  std::string text = "stale";
  // NULL reads as a success with an empty value, and ReadBytes clears the old contents.
  EXPECT_TRUE(rs.ReadText("n", text));
  EXPECT_EQ(text, "");
  db::ByteSet bytes = {1, 2};
  EXPECT_TRUE(rs.ReadBytes("n", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(rs.ReadBytes("z", bytes));
  EXPECT_EQ(bytes, (db::ByteSet{'a', 0, 'b'}));
  EXPECT_TRUE(rs.ReadText("z", text));
  // ReadText stops at the zero byte while ReadBytes keeps all three bytes.
  EXPECT_EQ(text, "a");

  std::string name;
  // Reading by position also hands back the column name.
  EXPECT_EQ(db::VariantText(rs.ReadVariant(1, &name)), "x");
  EXPECT_EQ(name, "Title");
  const db::Variant missing = rs.ReadVariant(std::string("nope"));
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_EQ(std::get<std::string>(missing), "");
  db::Variant kept = std::string("kept");
  // On an unknown name the target keeps its old value; by position, values come as text, here "1".
  EXPECT_FALSE(rs.ReadVariantInto(std::string("nope"), kept));
  EXPECT_EQ(std::get<std::string>(kept), "kept");
  EXPECT_TRUE(rs.ReadVariantInto(0, kept));
  EXPECT_EQ(std::get<std::string>(kept), "1");
}

TEST_F(MysqlRecordsetTest, TypedReadersConvertTheText) {
  ASSERT_TRUE(
      rs.Query("select '12abc' as a, 'abc' as b, '" + G("１２") +
               "' as c, 'true' as d, '-1' as e, ' 2.5e1x' as f, '9223372036854775807' as g, "
               "'2020-01-15 12:30:10' as t, null as n"));
  using Cursor = db::MysqlRecordset;
  testing_support::ExpectReads(
      rs, {
              {"ReadInt", &Cursor::ReadInt, "a", 12},
              {"ReadInt", &Cursor::ReadInt, "b", 0},
              {"ReadInt", &Cursor::ReadInt, "c", 12},
              {"ReadBool", &Cursor::ReadBool, "d", false},
              {"ReadBool", &Cursor::ReadBool, "e", true},
              {"ReadDouble", &Cursor::ReadDouble, "f", 25.0},
              {"ReadFloat", &Cursor::ReadFloat, "f", 25.0f},
              {"ReadInt64", &Cursor::ReadInt64, "g", std::int64_t{INT64_MAX}},
              {"ReadDateTime",
               {&Cursor::ReadDateTime, 0},
               "t",
               DateTimeValue{db::MakeDateTime(2020, 1, 15, 12, 30, 10)}},
              {"ReadDateTime date",
               {&Cursor::ReadDateTime, 1},
               "t",
               DateTimeValue{db::MakeDateTime(2020, 1, 15, 0, 0, 0)}},
              {"ReadDateTime time",
               {&Cursor::ReadDateTime, 2},
               "t",
               DateTimeValue{db::MakeDateTime(2000, 1, 1, 12, 30, 10)}},
              {"ReadDateTime", {&Cursor::ReadDateTime, 0}, "b", db::kEmptyDateTime},
              // A missing column gives false and the empty value.
              {"ReadInt", &Cursor::ReadInt, "nope", 0, false},
              {"ReadDateTime", {&Cursor::ReadDateTime, 0}, "nope", db::kEmptyDateTime, false},
          });
}

TEST_F(MysqlRecordsetTest, CursorOfAClosedConnectionRefusesWork) {
  db::MysqlRecordset other;
  ASSERT_TRUE(other.Attach(db));
  // The copy and the other cursor both exist before the close, so both must notice it afterwards.
  db::MysqlDatabase copy = db.Clone();
  db.Close();
  EXPECT_FALSE(other.Query("select 1"));
  EXPECT_EQ(other.EscapeText("x"), "");
  EXPECT_FALSE(copy.Execute("select 1"));
  // A refused call on a closed copy leaves no error text behind.
  EXPECT_EQ(copy.ErrorText(), "");
  copy.Close();  // the handle is already gone: nothing to release twice
}

TEST_F(MysqlRecordsetTest, AClosedCopyStaysClosedWhenTheNextConnectionGetsItsAddress) {
  Exec("create table victim (a int)");
  Exec("insert into victim values (1), (2)");
  db::MysqlDatabase copy = db.Clone();
  // The old handle's address is kept only to compare it with those of the new connections.
  const st_mysql* closed = db.GetHandle();
  db.Close();
  // Connected until the client library hands out the closed handle's address again.
  bool reused = false;
  for (int k = 0; k < 50 && !reused; ++k) {
    db.Close();
    ASSERT_TRUE(Connect(db, scratch)) << db.ErrorText();
    reused = db.GetHandle() == closed;
  }
  // Whether the address came back is only recorded; the checks below must hold either way.
  RecordProperty("address reused", reused ? "yes" : "no");

  // The copy refuses even when its handle's address equals the live connection's.
  EXPECT_FALSE(copy.Execute("delete from victim"));
  EXPECT_FALSE(rs.Query("select * from victim"));  // attached before the close
  EXPECT_EQ(rs.EscapeText("x"), "");
  EXPECT_EQ(copy.ErrorText(), "");
  EXPECT_EQ(copy.ErrorCode(), 0u);
  EXPECT_FALSE(copy.TableExists("victim"));
  EXPECT_EQ(copy.ListTables(scratch), "");
  // Closing the stale copy leaves the new connection open.
  copy.Close();
  // Both rows survive: neither the stale copy's delete nor its Close reached the new connection.
  EXPECT_EQ(One("select count(*) from victim"), "2");
}

TEST_F(MysqlRecordsetTest, AffectedRowsOfASelectCountsItsRows) {
  MakeThreeRows();
  ASSERT_TRUE(rs.Query("select * from t"));
  // For a select, AffectedRows is the number of rows held: 3 here, 0 for the empty one below.
  EXPECT_EQ(rs.AffectedRows(), 3u);
  ASSERT_TRUE(rs.Query("select * from t where id > 5"));
  EXPECT_EQ(rs.AffectedRows(), 0u);
}

TEST(MysqlRecordsetWithoutServer, NeverAttachedCursorAnswersNothing) {
  db::MysqlRecordset rs;
  std::vector<std::int32_t> flags(1);
  EXPECT_FALSE(rs.Query("select ?", 1, "x", {}, {}, &flags));
  EXPECT_EQ(rs.EscapeText("x"), "");
  EXPECT_EQ(rs.AffectedRows(), 0u);
  // Attaching to an unconnected database fails, and the cursor stays without a connection.
  EXPECT_FALSE(rs.Attach(db::MysqlDatabase()));
  EXPECT_FALSE(rs.GetDatabase().IsConnected());
}

}  // namespace
