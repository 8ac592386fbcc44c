/*
 * Exercises the typed readers and query helpers of db::SqliteRecordset against a real SQLite file.
 * The fixture builds each file fresh: a question bank plus a one-row table v. It opens the file
 * and points the cursor at the database's own handle. Each test runs a query through the cursor,
 * reads columns by name or index, and checks both the returned flag and the delivered value, often
 * through ExpectReads. Teardown closes the cursor before the database. A separate suite checks
 * what a cursor answers when it has no connection at all.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>

#include "database/db_values.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"
#include "support/test_support.h"
#include "support/typed_readers.h"

using testing_support::DateTimeValue;
using testing_support::ExpectReads;
using testing_support::G;
using testing_support::TempDir;

namespace {

using Cursor = db::SqliteRecordset;

// One row of every storage class, a 64-bit integer that a double cannot hold, and columns
// declared "Blob" and "BLOB".
class SqliteReadersTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for every test, so each test starts from a newly made file in its
  // own dir.
  void SetUp() override {
    path = dir.File("bank.db");
    // Later tests rely on KS_SJTK holding exactly three questions with ids 1 to 3.
    testing_support::MakeBank(path, "readers", testing_support::GenerateQuestions(3));
    // big holds 2^53 + 1. Column c holds the text 'AB' under the declared type VarBlob, which the
    // variant test uses to show that containing the word is not enough.
    testing_support::ExecuteOn(
        path,
        "CREATE TABLE v (i INTEGER, r REAL, t TEXT, b Blob, n TEXT, big INTEGER, d TEXT, "
        "B2 BLOB, c VarBlob);"
        "INSERT INTO v VALUES (42, 0.1, '测试', x'0001FF', NULL, 9007199254740993, "
        "'2020-01-15 12:30:10', x'4142', 'AB');");
    ASSERT_TRUE(database.Open(path, true));
    // The cursor works on the database's connection instead of opening its own, which is why
    // TearDown closes it first.
    ASSERT_TRUE(cursor.SetHandle(database.GetHandle()));
  }
  void TearDown() override {
    cursor.Close();
    database.Close();
  }
  void QueryRow() { ASSERT_TRUE(cursor.Query("SELECT * FROM v")); }
  // Tests use this to prove that a helper leaves no prepared statement open on the connection.
  int PendingStatements() { return testing_support::PendingStatements(database.GetHandle()); }

  TempDir dir;
  std::string path;
  db::SqliteDatabase database;
  db::SqliteRecordset cursor;
};

TEST_F(SqliteReadersTest, NumbersByStorageClass) {
  QueryRow();
  struct Case {
    const char* column;
    std::int32_t asInt;
    std::int64_t asInt64;
    double asDouble;
  };
  // Text, blob and null read as zero in every numeric form. The 0.1 in r truncates to 0 as an
  // integer. For big, the int32 value 1 is what remains of 9007199254740993 when only its low 32
  // bits are kept.
  const Case cases[] = {
      {"i", 42, 42, 42.0},
      {"r", 0, 0, 0.1},
      {"t", 0, 0, 0.0},
      {"b", 0, 0, 0.0},
      {"n", 0, 0, 0.0},
      // Read as a 64-bit integer the value survives whole; as a double it is rounded.
      {"big", 1, 9007199254740993LL, 9007199254740992.0},
  };
  for (const Case& c : cases) {
    ExpectReads(cursor,
                {
                    {"ReadInt", &Cursor::ReadInt, c.column, c.asInt},
                    {"ReadInt64", &Cursor::ReadInt64, c.column, c.asInt64},
                    {"ReadDouble", &Cursor::ReadDouble, c.column, c.asDouble},
                    {"ReadFloat", &Cursor::ReadFloat, c.column, static_cast<float>(c.asDouble)},
                });
  }
  // Pins the r case to the float literal itself rather than to a narrowed double.
  ExpectReads(cursor, {{"ReadFloat", &Cursor::ReadFloat, "r", 0.1f}});
}

TEST_F(SqliteReadersTest, BlobsAreTheStoredBytesUnconverted) {
  QueryRow();
  // bytes starts with one element, so each read must replace the contents rather than append to
  // them.
  db::ByteSet bytes{9};
  EXPECT_TRUE(cursor.ReadBlob("b", bytes));
  EXPECT_EQ(bytes, (db::ByteSet{0x00, 0x01, 0xFF}));
  EXPECT_TRUE(cursor.ReadBlob("t", bytes));
  EXPECT_EQ(bytes, (db::ByteSet{0xE6, 0xB5, 0x8B, 0xE8, 0xAF, 0x95}));  // UTF-8 as stored
  EXPECT_TRUE(cursor.ReadBlob("n", bytes));
  // A null column still reports true and leaves an empty set rather than the previous bytes.
  EXPECT_TRUE(bytes.empty());
}

TEST_F(SqliteReadersTest, DateTimesFromText) {
  testing_support::ExecuteOn(path,
                             "CREATE TABLE w (k INTEGER, d TEXT);"
                             "INSERT INTO w VALUES (1, '2020-02-29'), (2, '2019-02-29'), "
                             "(3, ''), (4, NULL);");
  QueryRow();
  // The v row's d parses to a full date and time.
  db::DateTime when = 0;
  EXPECT_TRUE(cursor.ReadDateTime("d", when));
  EXPECT_DOUBLE_EQ(when, db::MakeDateTime(2020, 1, 15, 12, 30, 10));
  ASSERT_TRUE(cursor.Query("SELECT d FROM w ORDER BY k"));
  // Only the real leap day parses. A 29 February of a common year, an empty string and NULL all
  // give kEmptyDateTime, yet each read still returns true.
  const db::DateTime expected[] = {db::MakeDateTime(2020, 2, 29, 0, 0, 0), db::kEmptyDateTime,
                                   db::kEmptyDateTime, db::kEmptyDateTime};
  for (db::DateTime e : expected) {
    // Resetting to 1 before each read makes an output left untouched fail the comparison.
    when = 1;
    EXPECT_TRUE(cursor.ReadDateTime("d", when));
    EXPECT_DOUBLE_EQ(when, e);
    cursor.Next();
  }
}

TEST_F(SqliteReadersTest, TruthWordsAreExact) {
  testing_support::ExecuteOn(path,
                             "CREATE TABLE w (k INTEGER PRIMARY KEY, flag);"
                             "INSERT INTO w (flag) VALUES ('1'), ('yes'), ('on'), ('true'), "
                             "('真'), ('TRUE'), ('Yes'), ('0'), (''), (NULL), (2), (-1), (1);");
  // Only the exact lower-case words, '1', the text '真' and the integer 1 read as true. Capitalised
  // forms, '0', empty text, NULL, 2 and -1 read as false. flag has no declared type, so '1' stays
  // text and 1 stays an integer.
  const bool expected[] = {true,  true,  true,  true,  true,  false, false,
                           false, false, false, false, false, true};
  ASSERT_TRUE(cursor.Query("SELECT flag FROM w ORDER BY k"));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    // Starting from the opposite of the expected value catches a read that leaves value unchanged.
    bool value = !expected[k];
    EXPECT_TRUE(cursor.ReadBool("flag", value));
    EXPECT_EQ(value, expected[k]);
    cursor.Next();
  }
}

TEST_F(SqliteReadersTest, MissingColumnsClosedAndFinishedResults) {
  QueryRow();
  ExpectReads(cursor, {{"ReadInt", &Cursor::ReadInt, "I", 0, false}});  // byte for byte

  // Past the last row the column still exists: true, with null values.
  EXPECT_FALSE(cursor.Next());
  ExpectReads(cursor, {
                          {"ReadInt", &Cursor::ReadInt, "i", 0},
                          {"ReadBlob", &Cursor::ReadBlob, "b", db::ByteSet{}},
                      });
  EXPECT_EQ(database.ErrorText(), "");  // the library was not asked outside a row

  cursor.Close();
  // Once the cursor is closed, every typed reader returns false and delivers the zero or empty
  // value listed, whatever the column.
  ExpectReads(cursor, {
                          {"ReadInt", &Cursor::ReadInt, "i", 0, false},
                          {"ReadInt64", &Cursor::ReadInt64, "big", std::int64_t{0}, false},
                          {"ReadFloat", &Cursor::ReadFloat, "r", 0.0f, false},
                          {"ReadDouble", &Cursor::ReadDouble, "r", 0.0, false},
                          {"ReadBlob", &Cursor::ReadBlob, "b", db::ByteSet{}, false},
                          {"ReadBool", &Cursor::ReadBool, "t", false, false},
                          {"ReadDateTime", &Cursor::ReadDateTime, "d",
                           DateTimeValue{db::kEmptyDateTime}, false},
                      });
  // With no statement, even column 0 has no declared type.
  EXPECT_EQ(cursor.ColumnDeclType(0), "");
}

TEST_F(SqliteReadersTest, DeclaredTypes) {
  ASSERT_TRUE(cursor.Query("SELECT i, b, B2, i + 1 AS e FROM v"));
  // The library reports its standard type names in capitals, whatever the letter case of
  // the table's definition.
  EXPECT_EQ(cursor.ColumnDeclType(0), "INTEGER");
  EXPECT_EQ(cursor.ColumnDeclType(1), "BLOB");
  EXPECT_EQ(cursor.ColumnDeclType(2), "BLOB");
  EXPECT_EQ(cursor.ColumnDeclType(3), "");  // an expression
  // Index 4 is past the four selected columns and -1 is before them; both give an empty name
  // rather than failing.
  EXPECT_EQ(cursor.ColumnDeclType(4), "");
  EXPECT_EQ(cursor.ColumnDeclType(-1), "");
}

TEST_F(SqliteReadersTest, VariantsFollowTheDeclaredType) {
  ASSERT_TRUE(cursor.Query("SELECT i, r, t, b, n, B2, c, i + 1 AS e FROM v"));
  struct Case {
    const char* name;
    db::Variant expected;
  };
  // Columns declared Blob or BLOB come back as bytes. Every other column, numbers included, comes
  // back as text, NULL as an empty string, and an unknown name as the default int32 zero.
  const Case cases[] = {
      {"b", db::ByteSet{0x00, 0x01, 0xFF}},  // declared "Blob"
      {"B2", db::ByteSet{'A', 'B'}},         // declared "BLOB"
      {"c", std::string("AB")},              // declared "VarBlob": not a blob type
      {"i", std::string("42")},
      {"r", std::string("0.1")},
      {"t", G("测试")},
      {"n", std::string()},
      {"e", std::string("43")},
      {"missing", std::int32_t{0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cursor.ReadVariant(c.name), c.expected);
  }
  // With an empty name the second argument picks the column by index; 2 is t.
  EXPECT_EQ(cursor.ReadVariant("", 2), db::Variant(G("测试")));
  EXPECT_EQ(cursor.ReadVariant("i", 5), db::Variant(std::string("42")));  // the name wins
  // With no arguments the read falls on column 0, which is i.
  EXPECT_EQ(cursor.ReadVariant(), db::Variant(std::string("42")));

  // ReadVariantInto leaves its target untouched when the column is missing and overwrites it on
  // success.
  db::Variant kept = std::string("kept");
  EXPECT_FALSE(cursor.ReadVariantInto("missing", 0, kept));
  EXPECT_EQ(kept, db::Variant(std::string("kept")));
  EXPECT_TRUE(cursor.ReadVariantInto("b", 0, kept));
  EXPECT_EQ(kept, db::Variant(db::ByteSet{0x00, 0x01, 0xFF}));
  cursor.Close();
  // After Close, index-based reads fail too, and ReadVariant falls back to the default Variant.
  EXPECT_FALSE(cursor.ReadVariantInto("", 0, kept));
  EXPECT_EQ(cursor.ReadVariant("", 0), db::Variant());
}

TEST_F(SqliteReadersTest, QueryTableHasAHeaderRowAndLeavesTheCurrentResult) {
  ASSERT_TRUE(cursor.Query("SELECT * FROM KS_SJTK ORDER BY id"));
  // The cursor now stands on the second row, with id 2, which must still be current after
  // QueryTable.
  ASSERT_TRUE(cursor.Next());
  db::TextTable table{{"old"}};
  int rows = -1, columns = -1;
  // rows counts the header row as well, so LIMIT 2 yields 3, and a NULL cell becomes an empty
  // string.
  ASSERT_TRUE(cursor.QueryTable("SELECT id, Title, NULL AS x FROM KS_SJTK ORDER BY id LIMIT 2",
                                rows, columns, table));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 3);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0], (std::vector<std::string>{"id", "Title", "x"}));
  EXPECT_EQ(table[1][0], "1");
  EXPECT_EQ(table[1][1], G("第1题：下列关于安全驾驶的说法，哪个是对的？"));
  EXPECT_EQ(table[1][2], "");
  EXPECT_EQ(table[2][0], "2");
  std::string id;
  // The earlier SELECT keeps its position 1 and its row count of 3, so QueryTable ran on a
  // statement of its own.
  EXPECT_EQ(cursor.Position(), 1);
  EXPECT_TRUE(cursor.ReadText("id", id));
  EXPECT_EQ(id, "2");
  EXPECT_EQ(cursor.RowCount(), 3);
}

TEST_F(SqliteReadersTest, QueryTableWithoutRowsOrWithAnErrorEmptiesTheTable) {
  struct Case {
    const char* sql;
    bool result;
  };
  // A query with no rows and an empty SQL string both succeed, while a syntax error fails. Either
  // way the counts drop to zero and the table, seeded with one row, ends up empty.
  const Case cases[] = {
      {"SELECT * FROM KS_SJTK WHERE id > 99", true},
      {"SELEKT * FROM KS_SJTK", false},
      {"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    db::TextTable table{{"old"}};
    int rows = 9, columns = 9;
    EXPECT_EQ(cursor.QueryTable(c.sql, rows, columns, table), c.result);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 0);
    EXPECT_TRUE(table.empty());
  }
}

TEST_F(SqliteReadersTest, QueryTableRunsOnlyTheFirstStatement) {
  db::TextTable table;
  int rows = 0, columns = 0;
  // rows is 4, three ids plus the header. The DELETE after the semicolon never runs, as the count
  // read afterwards through path shows.
  ASSERT_TRUE(
      cursor.QueryTable("SELECT id FROM KS_SJTK; DELETE FROM KS_SJTK", rows, columns, table));
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(testing_support::QueryOne(path, "SELECT count(*) FROM KS_SJTK"), "3");
  EXPECT_EQ(PendingStatements(), 0);
}

TEST_F(SqliteReadersTest, ReplaceInColumn) {
  // Titles become ab-1, ab-2 and ab-3, so each replacement can be traced per row.
  testing_support::ExecuteOn(path, "UPDATE KS_SJTK SET Title = 'ab-' || id");
  QueryRow();
  // The optional last argument is a WHERE condition, so only id 2 changes. Running the UPDATE
  // replaces the cursor's query, and Position and RowCount both drop to -1.
  EXPECT_TRUE(cursor.ReplaceInColumn("KS_SJTK", "Title", "ab", "xy", "id=2"));
  EXPECT_EQ(cursor.Position(), -1);
  EXPECT_EQ(cursor.RowCount(), -1);
  EXPECT_EQ(testing_support::QueryOne(path, "SELECT group_concat(Title) FROM KS_SJTK"),
            "ab-1,xy-2,ab-3");
  // Without a condition every row of the column is rewritten.
  EXPECT_TRUE(cursor.ReplaceInColumn("KS_SJTK", "Title", "-", G("：")));
  EXPECT_EQ(testing_support::QueryOne(path, "SELECT group_concat(Title) FROM KS_SJTK"),
            "ab：1,xy：2,ab：3");
  // A search text with a single quote makes the call fail, and so does an unknown table.
  EXPECT_FALSE(cursor.ReplaceInColumn("KS_SJTK", "Title", "it's", "x"));
  EXPECT_FALSE(cursor.ReplaceInColumn("nope", "Title", "a", "b"));
  std::int32_t i = 3;
  EXPECT_FALSE(cursor.ReadInt("Title", i));  // the finished UPDATE yields no column
  // The failed read still zeroes its output.
  EXPECT_EQ(i, 0);
}

TEST_F(SqliteReadersTest, ReadIntWhereWantsExactlyOneRow) {
  struct Case {
    const char* condition;
    int column;
    bool result;
    std::int32_t value;
  };
  // column indexes the selected KS_SJTK row, so 4 reads did and 5 reads type. On a single matching
  // row, an index past the end gives 0 with true, and a negative index gives 0 with false. Zero
  // rows, several rows or an SQL error return false and leave value at 77.
  const Case cases[] = {
      {"type=0", 0, true, 1},   // ids 1..3 have types 0, 1, 2
      {"type=1", 4, true, 4},   // did
      {"id=3", 5, true, 2},     // type
      {"id=3", 7, true, 0},     // past the last column
      {"id=3", -1, false, 0},   // delivers 0 all the same
      {"id>1", 0, false, 77},   // two rows
      {"id>9", 0, false, 77},   // none
      {"idd=1", 0, false, 77},  // an error
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    std::int32_t value = 77;
    EXPECT_EQ(cursor.ReadIntWhere("KS_SJTK", c.condition, value, c.column), c.result);
    EXPECT_EQ(value, c.value);
  }
  std::int32_t value = 0;
  // The column defaults to 0, which is id.
  EXPECT_TRUE(cursor.ReadIntWhere("KS_SJTK", "id=2", value));
  EXPECT_EQ(value, 2);
  // The single matching row stays current, so ReadText can still read id 2 from it.
  EXPECT_EQ(cursor.Position(), 0);  // the selection stays current
  std::string title;
  cursor.ReadText("id", title);
  EXPECT_EQ(title, "2");
}

TEST_F(SqliteReadersTest, ExistsWhere) {
  EXPECT_TRUE(cursor.ExistsWhere("KS_SJTK", "id>1"));
  // The selection stays open, and id > 1 matches ids 2 and 3.
  EXPECT_EQ(cursor.RowCount(), 2);
  EXPECT_FALSE(cursor.ExistsWhere("KS_SJTK", "id>9"));
  // A malformed condition reports false rather than failing loudly.
  EXPECT_FALSE(cursor.ExistsWhere("KS_SJTK", "nonsense("));
}

// A cursor that was never given a handle refuses every helper. It still empties the table, leaves
// value at 4, and returns the default Variant.
TEST(SqliteReadersNoConnection, AnswerWithoutTouchingTheLibrary) {
  db::SqliteRecordset cursor;
  db::TextTable table{{"old"}};
  int rows = 1, columns = 1;
  EXPECT_FALSE(cursor.QueryTable("SELECT 1", rows, columns, table));
  EXPECT_TRUE(table.empty());
  EXPECT_FALSE(cursor.ReplaceInColumn("t", "c", "a", "b"));
  std::int32_t value = 4;
  EXPECT_FALSE(cursor.ReadIntWhere("t", "1", value));
  EXPECT_EQ(value, 4);
  EXPECT_FALSE(cursor.ExistsWhere("t", "1"));
  EXPECT_EQ(cursor.ReadVariant("a"), db::Variant());
}

}  // namespace
