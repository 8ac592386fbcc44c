/*
 * Tests the DbRecordset facade together with the shared SqliteRecordset cursor on a bank whose
 * KS_SJTK table holds three generated questions. It covers the counts after Query, moving the
 * cursor (including wrap-around and re-running the statement to go back), reading text by column
 * name, and what survives Close. It also checks how Exists, DeleteWhere, multi-statement text and
 * writing statements affect the shared result. cursor() reaches the back end directly for
 * Position, SqlText, GoToRow, RunSql and AddCondition.
 */
#include <gtest/gtest.h>

#include "database/db_connection.h"
#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"
#include "support/connectors_fixture.h"
#include "support/test_support.h"

using testing_support::G;

namespace {

class RecordsetTest : public testing_support::ConnectorsTest {
 protected:
  void SetUp() override {
    ConnectorsTest::SetUp();
    bank = dir.File("bank.db");
    testing_support::MakeBank(bank, "测试题库", testing_support::GenerateQuestions(3));
    ASSERT_NO_FATAL_FAILURE(OpenSqlite(bank));
  }
  // Returns the empty text when the read fails, since ReadText clears its output in that case.
  std::string Read(const std::string& column) {
    std::string text;
    recordset.ReadText(column, text);
    return text;
  }
  db::SqliteRecordset& cursor() { return *db::SharedSqliteRecordset; }

  std::string bank;
};

// Query leaves the cursor on row 0 with the row and column counts already known, and First still
// succeeds there.
TEST_F(RecordsetTest, QueryStandsOnTheFirstRowWithTheCounts) {
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK ORDER BY id"));
  EXPECT_EQ(recordset.RowCount(), 3);
  EXPECT_EQ(cursor().Position(), 0);
  EXPECT_EQ(recordset.ColumnCount(), 7);
  EXPECT_TRUE(recordset.First());
  EXPECT_EQ(Read("id"), "1");
  EXPECT_EQ(cursor().SqlText(), "SELECT * FROM KS_SJTK ORDER BY id");
}

// An empty result counts -1, not 0, and neither First nor Next finds a row.
TEST_F(RecordsetTest, QueryWithoutRowsCountsMinusOne) {
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK WHERE error=5"));
  EXPECT_EQ(recordset.RowCount(), -1);
  EXPECT_FALSE(recordset.First());
  EXPECT_FALSE(recordset.Next());
}

// A failed Query leaves the count at -1, and ReadText on it fails and replaces "old" with the
// empty text.
TEST_F(RecordsetTest, SyntaxErrorFailsWithMinusOne) {
  EXPECT_FALSE(recordset.Query("SELEKT * FROM KS_SJTK"));
  EXPECT_EQ(recordset.RowCount(), -1);
  std::string text = "old";
  EXPECT_FALSE(recordset.ReadText("id", text));
  EXPECT_EQ(text, "");
}

// Position walk: two Next calls reach row 2. The third Next fails and marks the end with -2, and
// one more fails and gives -1. The next Next wraps to row 0 (id 1). Previous from there fails and
// stays at -1.
TEST_F(RecordsetTest, TheCursorWalksWrapsAndGoesBack) {
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK ORDER BY id"));
  EXPECT_TRUE(recordset.Next());
  EXPECT_TRUE(recordset.Next());
  EXPECT_EQ(Read("id"), "3");
  EXPECT_FALSE(recordset.Next());
  EXPECT_EQ(cursor().Position(), -2);
  EXPECT_FALSE(recordset.Next());
  EXPECT_EQ(cursor().Position(), -1);
  EXPECT_TRUE(recordset.Next());
  EXPECT_EQ(Read("id"), "1");
  EXPECT_FALSE(cursor().Previous());
  EXPECT_EQ(cursor().Position(), -1);
  // Going back runs the statement again.
  ASSERT_TRUE(cursor().GoToRow(2));
  ASSERT_TRUE(cursor().GoToRow(1));
  EXPECT_EQ(Read("id"), "2");
  EXPECT_TRUE(recordset.Last());
  EXPECT_EQ(Read("id"), "3");
}

// Row 9 has a NULL Title and a Tmnr holding a zero byte between "a" and "b".
TEST_F(RecordsetTest, ReadTextByName) {
  testing_support::ExecuteOn(
      bank, "INSERT INTO KS_SJTK VALUES (9, NULL, 'a' || char(0) || 'b', 'x', 2, 0, 0)");
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK WHERE id=9"));
  std::string text = "old";
  EXPECT_TRUE(recordset.ReadText("Title", text));
  EXPECT_EQ(text, "") << "NULL reads as the empty text";
  EXPECT_TRUE(recordset.ReadText("Tmnr", text));
  EXPECT_EQ(text, "a") << "a zero byte ends the value";
  EXPECT_FALSE(recordset.ReadText("ID", text)) << "names match byte for byte";
  EXPECT_EQ(text, "");
  EXPECT_EQ(recordset.ColumnIndex("id"), 0);
  EXPECT_EQ(recordset.ColumnIndex("nothing"), -1);
  // An index outside the columns gives the empty name.
  EXPECT_EQ(recordset.ColumnName(99), "");
  ASSERT_TRUE(recordset.Query("SELECT Title FROM KS_SJTK WHERE id=1"));
  EXPECT_TRUE(recordset.ReadText("Title", text));
  EXPECT_EQ(text.substr(0, 2), G("第"));
}

// Close keeps the last row count readable but ends the rows themselves. Moves fail, Position
// becomes -1 and reads clear their output.
TEST_F(RecordsetTest, RowCountStaysReadableAfterClose) {
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK"));
  recordset.Close();
  EXPECT_EQ(recordset.RowCount(), 3);
  // Standing on row 0 already, a first-row move would need no step: it still fails.
  EXPECT_FALSE(recordset.First());
  EXPECT_EQ(cursor().Position(), -1);
  EXPECT_FALSE(recordset.Next());
  std::string text = "old";
  EXPECT_FALSE(recordset.ReadText("id", text));
  EXPECT_EQ(text, "");
}

// Exists runs its own query in place of the current one, leaving the matching count (1, or -1 when
// nothing matches) and a closed cursor.
TEST_F(RecordsetTest, ExistsReplacesTheResult) {
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK"));
  EXPECT_TRUE(recordset.Exists("KS_SJTK", "id=2"));
  EXPECT_EQ(recordset.RowCount(), 1);
  EXPECT_FALSE(cursor().IsOpen());
  EXPECT_FALSE(recordset.Exists("KS_SJTK", "id=42"));
  EXPECT_EQ(recordset.RowCount(), -1);
}

// DeleteWhere leaves the open result alone: its count and its position on row 1 are unchanged,
// even though the table now has two rows.
TEST_F(RecordsetTest, DeleteWhereLeavesTheResultAlone) {
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK ORDER BY id"));
  ASSERT_TRUE(recordset.Next());
  EXPECT_TRUE(recordset.DeleteWhere("KS_SJTK", "id=3"));
  EXPECT_EQ(recordset.RowCount(), 3);
  EXPECT_EQ(cursor().Position(), 1);
  EXPECT_EQ(testing_support::QueryOne(bank, "SELECT count(*) FROM KS_SJTK"), "2");
}

// The DELETE after the semicolon never runs, so the table keeps its three rows. The second query's
// limit gives a count of 1.
TEST_F(RecordsetTest, OnlyTheFirstStatementOfAQueryRuns) {
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK; DELETE FROM KS_SJTK"));
  EXPECT_EQ(recordset.RowCount(), 3);
  ASSERT_TRUE(recordset.Query(
      "SELECT * FROM KS_SJTK where (type=0) ORDER BY id limit 1;DELETE FROM KS_SJTK"));
  EXPECT_EQ(recordset.RowCount(), 1);
  EXPECT_EQ(testing_support::QueryOne(bank, "SELECT count(*) FROM KS_SJTK"), "3");
}

// Query counts the rows of the statement it runs. With a writing statement the counting must not
// apply the update a second time, so each row is changed once.
TEST_F(RecordsetTest, AWritingStatementRunsOnce) {
  ASSERT_TRUE(recordset.Query("UPDATE KS_SJTK SET error = error + 1 RETURNING id"));
  recordset.Close();
  EXPECT_EQ(testing_support::QueryOne(bank, "SELECT sum(error) FROM KS_SJTK"), "3");
}

TEST_F(RecordsetTest, TableModeAndBoundValues) {
  // Given a table name rather than SQL, Query still counts the table's three rows.
  ASSERT_TRUE(cursor().Query("KS_SJTK", 2));
  EXPECT_EQ(cursor().RowCount(), 3);
  // A text value is bound with its terminating zero, a raw value as it stands.
  ASSERT_TRUE(
      cursor().Query("SELECT ? || ? AS v, length(?) AS n", 1, "ab", G("中"), "xyz", {0, 1, 0}));
  std::string text;
  // v joins "ab" with the second bound text; n is the length of "xyz", so it reads "3".
  EXPECT_TRUE(cursor().ReadText("v", text));
  EXPECT_EQ(text, "ab" + G("中"));
  EXPECT_TRUE(cursor().ReadText("n", text));
  EXPECT_EQ(text, "3");
}

// Each case starts from RunSql(base), so conditions do not pile up. AddCondition fails on "Select
// ... From" and leaves all 3 rows. It inserts "where type=1 " after the table, and when the base
// already has a where, it joins the old condition with "and", keeping the doubled blank.
TEST_F(RecordsetTest, AddConditionAddsToTheBaseQuery) {
  struct Case {
    const char* base;
    bool ok;
    int rows;
    const char* sql;
  };
  const Case cases[] = {
      {"select id from KS_SJTK", true, 1, "select id from KS_SJTK where type=1 "},
      {"Select id From KS_SJTK", false, 0, nullptr},
      {"select id from KS_SJTK where id>0", true, 1,
       "select id from KS_SJTK where type=1 and  id>0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    ASSERT_TRUE(cursor().RunSql(c.base));
    EXPECT_EQ(cursor().AddCondition("type=1"), c.ok);
    if (c.ok) {
      EXPECT_EQ(cursor().RowCount(), c.rows);
      EXPECT_EQ(cursor().SqlText(), c.sql);
    } else {
      EXPECT_EQ(cursor().RowCount(), 3);
    }
  }
  // The base query stays: an empty condition runs it again.
  EXPECT_TRUE(cursor().AddCondition(""));
  EXPECT_EQ(cursor().RowCount(), 3);
}

}  // namespace
