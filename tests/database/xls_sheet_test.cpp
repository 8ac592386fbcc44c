/*
 * Tests db::XlsSheet, which holds a SheetTable of rows of text cells and saves it as a record
 * stream framed by what Bof and Eof build. Saved files are compared byte for byte with the
 * sheet_testing builders. Cells are addressed from 1 and bounded by ColumnCount and each row's own
 * length. A save writes every row's cells in order, a Label for any non-empty text and a Blank for
 * an empty one, and calls the dispatch hook after each cell and each row. Other tests check link
 * replacement, refused sizes that leave the old file intact, write failures, the lock against
 * changes during a save, and Clone.
 */
#include "database/xls_sheet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "database/dispatch.h"
#include "platform/core/files.h"
#include "support/sheet_records.h"
#include "support/test_support.h"

using testing_support::G;
using testing_support::TempDir;

namespace {

using namespace sheet_testing;

// Clears Rows first because a default SheetTable already holds a row, as the manyCells case shows.
db::SheetTable TableOf(const std::vector<std::vector<std::string>>& rows) {
  db::SheetTable table;
  table.Rows.clear();
  for (const auto& cells : rows) {
    db::SheetRow row;
    row.Cells = cells;
    table.Rows.push_back(row);
  }
  return table;
}

class XlsSheetTest : public ::testing::Test {
 protected:
  // Clearing the hook keeps one test's handler from running in later tests.
  void TearDown() override { db::SetDispatchHook(nullptr); }
  TempDir dir;
};

TEST_F(XlsSheetTest, SavedFilesByteForByte) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    std::string expected;
  };
  // The builders number rows and columns from 0. A row with no cells writes nothing, while a row
  // holding one empty cell writes a Blank. 65527 bytes is the longest text that saves.
  const std::vector<Case> cases = {
      {"no rows",
       {},
       std::string("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00\x0A\x00\x00\x00", 16)},
      {"a label and a blank",
       {{"ab", ""}},
       Bof() + std::string("\x04\x02\x0A\x00\x00\x00\x00\x00\x00\x00\x02\x00\x61\x62", 14) +
           std::string("\x01\x02\x06\x00\x00\x00\x01\x00\x17\x00", 10) + Eof()},
      {"a blank text is a label", {{" "}}, Bof() + Label(0, 0, " ") + Eof()},
      {"ragged rows",
       {{"a"}, {"b", "", "c"}, {}, {""}},
       Bof() + Label(0, 0, "a") + Label(1, 0, "b") + Blank(1, 1) + Label(1, 2, "c") + Blank(3, 0) +
           Eof()},
      {"chinese text in GBK",
       {{G("中文")}},
       Bof() + std::string("\x04\x02\x0C\x00\x00\x00\x00\x00\x00\x00\x04\x00\xD6\xD0\xCE\xC4", 16) +
           Eof()},
      {"longest text",
       {{std::string(65527, 'x')}},
       Bof() + Label(0, 0, std::string(65527, 'x')) + Eof()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db::XlsSheet sheet;
    const std::string file = dir.File("out.xls");
    ASSERT_TRUE(sheet.SaveTable(TableOf(c.rows), file));
    EXPECT_EQ(FileBytes(file), c.expected);
    // SaveTable keeps the saved table as the sheet's own.
    EXPECT_EQ(sheet.Table().Rows.size(), c.rows.size());
  }
}

TEST_F(XlsSheetTest, NewSheetHasNoRowsAndSavesOverALongerFile) {
  db::XlsSheet sheet;
  EXPECT_TRUE(sheet.Table().Rows.empty());
  EXPECT_EQ(sheet.ColumnCount(), 0);
  const std::string file = dir.File("out.xls");
  ASSERT_TRUE(platform::WriteFileBytes(file, std::string(500, 'z')));
  // The 500-byte file is replaced, not overwritten in place, so nothing of it remains after the
  // shorter save.
  ASSERT_TRUE(sheet.SaveToFile(file));
  EXPECT_EQ(FileBytes(file), Bof() + Eof());
}

TEST_F(XlsSheetTest, SavingReplacesLinksAndLeavesWhatTheyNameAlone) {
  struct Case {
    const char* name;
    bool symbolic;
    bool toFile;  // SaveToFile instead of SaveTable
  };
  const Case cases[] = {{"symbolic link, SaveTable", true, false},
                        {"symbolic link, SaveToFile", true, true},
                        {"hard link, SaveTable", false, false},
                        {"hard link, SaveToFile", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const std::string target = folder.File("target.txt");
    const std::string out = folder.File("out.xls");
    ASSERT_TRUE(platform::WriteFileBytes(target, "keep me"));
    // out starts as a link to target, so a save that wrote through the link would change target.
    ASSERT_EQ(c.symbolic ? symlink(target.c_str(), out.c_str()) : link(target.c_str(), out.c_str()),
              0);
    db::XlsSheet sheet;
    ASSERT_TRUE(c.toFile ? sheet.SaveToFile(out) : sheet.SaveTable(TableOf({{"a"}}), out));
    struct stat st {};
    ASSERT_EQ(lstat(out.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // After the save out is a regular file with a single link, and target still says keep me.
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(FileBytes(out), c.toFile ? Bof() + Eof() : Bof() + Label(0, 0, "a") + Eof());
    EXPECT_EQ(FileBytes(target), "keep me");
  }
}

TEST_F(XlsSheetTest, CellAccessAndItsRefusals) {
  db::XlsSheet sheet;
  // With ColumnCount at 0, no cell can be set.
  EXPECT_FALSE(sheet.SetCell(1, 1, "x"));
  EXPECT_EQ(sheet.GetCell(1, 1), "");

  sheet.SetColumnCount(3);
  // AppendRow returns the new row's number, counting from 1.
  EXPECT_EQ(sheet.AppendRow(), 1);
  EXPECT_TRUE(sheet.SetCell(1, 3, "x"));
  EXPECT_EQ(sheet.GetCell(1, 3), "x");
  EXPECT_EQ(sheet.GetCell(1, 2), "");
  sheet.SetRowCount(2, true);  // row 2 has one cell, whatever ColumnCount says
  ASSERT_TRUE(sheet.SetCell(2, 1, "y"));
  // Refused are zero or negative numbers, a column past ColumnCount, a row past the count, and
  // column 2 of row 2, which holds only one cell.
  const struct { int row, column; } refused[] = {{0, 1}, {1, 0}, {-1, 1}, {1, 4}, {3, 1}, {2, 2}};
  for (const auto& r : refused) {
    SCOPED_TRACE(testing::Message() << r.row << "," << r.column);
    EXPECT_FALSE(sheet.SetCell(r.row, r.column, "z"));
    EXPECT_EQ(sheet.GetCell(r.row, r.column), "");
  }
  const std::string file = dir.File("out.xls");
  ASSERT_TRUE(sheet.SaveToFile(file));
  // Row 1 holds three cells, so its unset columns 1 and 2 are written as Blanks.
  EXPECT_EQ(FileBytes(file),
            Bof() + Blank(0, 0) + Blank(0, 1) + Label(0, 2, "x") + Label(1, 0, "y") + Eof());
}

TEST_F(XlsSheetTest, RowAndColumnCounts) {
  db::XlsSheet sheet;
  // After SaveTable the sheet holds this table, but ColumnCount stays 0 until it is set.
  sheet.SaveTable(TableOf({{"a", "b", "c"}, {"d"}}), dir.File("first.xls"));
  sheet.SetColumnCount(3, true);
  // With true, existing cells are kept: row 2 is padded to three cells, and the two new rows get
  // one empty cell each.
  sheet.SetRowCount(4, true);
  ASSERT_EQ(sheet.Table().Rows.size(), 4u);
  EXPECT_EQ(sheet.GetCell(1, 3), "c");
  EXPECT_EQ(sheet.Table().Rows[1].Cells.size(), 3u);
  EXPECT_EQ(sheet.Table().Rows[2].Cells, std::vector<std::string>{""});
  // Row 3 has a single cell, so column 2 is refused.
  EXPECT_FALSE(sheet.SetCell(3, 2, "x"));
  const std::string file = dir.File("out.xls");
  ASSERT_TRUE(sheet.SaveToFile(file));
  EXPECT_EQ(FileBytes(file), Bof() + Label(0, 0, "a") + Label(0, 1, "b") + Label(0, 2, "c") +
                                 Label(1, 0, "d") + Blank(1, 1) + Blank(1, 2) + Blank(2, 0) +
                                 Blank(3, 0) + Eof());

  sheet.SetRowCount(1, true);
  EXPECT_EQ(sheet.Table().Rows.size(), 1u);
  sheet.SetColumnCount(2, true);
  EXPECT_EQ(sheet.Table().Rows[0].Cells, (std::vector<std::string>{"a", "b"}));
  sheet.SetColumnCount(2, false);
  // With false, the cells are reset instead of kept, to two empty cells here.
  EXPECT_EQ(sheet.Table().Rows[0].Cells, (std::vector<std::string>{"", ""}));
  sheet.SetRowCount(2, false);
  EXPECT_EQ(sheet.Table().Rows.size(), 2u);
  // SetRowCount with false rebuilds every row as a single empty cell.
  EXPECT_EQ(sheet.Table().Rows[0].Cells, std::vector<std::string>{""});

  // Negative counts are refused and change nothing.
  sheet.SetRowCount(-1);
  sheet.SetColumnCount(-1);
  EXPECT_EQ(sheet.Table().Rows.size(), 2u);
  EXPECT_EQ(sheet.ColumnCount(), 2);
}

TEST_F(XlsSheetTest, SavesThatCannotWriteEverythingFail) {
  db::XlsSheet sheet;
  const db::SheetTable table = TableOf({{"a", "b"}});
  // The missing folder is not created, yet the sheet still takes the table, one row of it.
  EXPECT_FALSE(sheet.SaveTable(table, dir.File("missing/out.xls")));
  EXPECT_FALSE(platform::DirectoryExists(dir.File("missing")));
  EXPECT_EQ(sheet.GetCell(1, 1), "");  // ColumnCount is still 0
  EXPECT_EQ(sheet.Table().Rows.size(), 1u);
  // A device that takes no bytes: the writes fail, even if only the close notices.
  EXPECT_FALSE(sheet.SaveToFile("/dev/full"));
  // Outside a save the record writers write nothing.
  EXPECT_FALSE(sheet.WriteBof());
  EXPECT_FALSE(sheet.WriteLabel("a"));
  EXPECT_FALSE(sheet.WriteBlank());
  EXPECT_FALSE(sheet.WriteEof());
  EXPECT_FALSE(sheet.WriteSheet());
}

TEST_F(XlsSheetTest, WhatTheFormatCannotHoldIsNotWritten) {
  const std::string file = dir.File("out.xls");
  struct Case {
    const char* name;
    db::SheetTable table;
  };
  // 65537 rows is one more than the largest table the row field can address.
  db::SheetTable manyRows;
  manyRows.Rows.resize(65537);
  db::SheetTable manyCells;
  // Fills the first row of a default table with 65537 cells.
  manyCells.Rows[0].Cells.resize(65537);
  const std::vector<Case> cases = {
      {"text too long", TableOf({{"a", std::string(65528, 'x')}})},
      {"too many rows", manyRows},
      {"too many cells", manyCells},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::WriteFileBytes(file, "old"));
    db::XlsSheet sheet;
    EXPECT_FALSE(sheet.SaveTable(c.table, file));
    EXPECT_EQ(FileBytes(file), "old");
  }
  // The largest table the row field can address is written whole.
  db::XlsSheet sheet;
  sheet.SetRowCount(65536);
  ASSERT_TRUE(sheet.SaveToFile(file));
  const std::string bytes = FileBytes(file);
  // 16 bytes of framing, the size of an empty save, plus ten bytes for each of the 65536 Blanks.
  ASSERT_EQ(bytes.size(), 16u + 65536u * 10u);
  EXPECT_EQ(bytes.substr(bytes.size() - 14), Blank(65535, 0) + Eof());
}

TEST_F(XlsSheetTest, HandlersRunDuringASaveCannotChangeTheSheet) {
  db::XlsSheet sheet;
  const std::string file = dir.File("out.xls");
  int dispatched = 0;
  // The hook runs while the save is in progress. Every change made from it, including assignment,
  // Destroy and Init, is refused or has no effect on what is written, and saves started from it
  // fail.
  db::SetDispatchHook([&] {
    ++dispatched;
    EXPECT_TRUE(sheet.IsSaving());
    EXPECT_FALSE(sheet.SetCell(1, 1, "changed"));
    EXPECT_EQ(sheet.AppendRow(), -1);
    sheet.SetRowCount(0);
    sheet.SetColumnCount(0);
    sheet.Destroy();
    sheet.Init();
    sheet = db::XlsSheet();
    EXPECT_FALSE(sheet.SaveToFile(dir.File("other.xls")));
    EXPECT_FALSE(sheet.SaveTable(TableOf({{"z"}}), file));
    EXPECT_FALSE(sheet.WriteLabel("junk"));
    EXPECT_FALSE(sheet.WriteSheet());
  });
  ASSERT_TRUE(sheet.SaveTable(TableOf({{"a", "b"}, {"c"}}), file));
  EXPECT_EQ(dispatched, 3 + 2);  // after every cell and every row
  EXPECT_EQ(FileBytes(file),
            Bof() + Label(0, 0, "a") + Label(0, 1, "b") + Label(1, 0, "c") + Eof());
  EXPECT_FALSE(platform::FileExists(dir.File("other.xls")));
  // After the save the lock lifts, and with a ColumnCount set, SetCell works again.
  EXPECT_FALSE(sheet.IsSaving());
  db::SetDispatchHook(nullptr);
  sheet.SetColumnCount(2);
  EXPECT_TRUE(sheet.SetCell(1, 1, "changed"));
}

TEST_F(XlsSheetTest, CloneIsADeepCopy) {
  db::XlsSheet sheet;
  sheet.SetColumnCount(2);
  sheet.AppendRow();
  sheet.SetCell(1, 1, "a");
  // Changing the original afterwards and destroying it leave the copy's cell and ColumnCount as
  // they were.
  db::XlsSheet copy = sheet.Clone();
  sheet.SetCell(1, 1, "b");
  sheet.Destroy();
  EXPECT_EQ(copy.GetCell(1, 1), "a");
  EXPECT_EQ(copy.ColumnCount(), 2);
  EXPECT_TRUE(sheet.Table().Rows.empty());
}

}  // namespace
