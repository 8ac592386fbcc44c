/*
 * Implements the cursor. Query, RunSql and the select helpers convert the statement text from GBK
 * to UTF-8, prepare it through PrepareFresh and take one first step. CountRows then steps a second
 * prepared copy to learn the row and column counts. position_ holds the current row, with -1
 * meaning before the first row and -2 after the last. GoToRow moves forward by stepping, and moves
 * back by resetting and stepping again from the start. AddCondition rewrites the remembered text
 * sqlText_ with a where clause and swaps in the new statement only when it yields rows.
 */
#include "database/sqlite_recordset.h"

#include <sqlite3.h>

#include <cstring>

#include "database/conversion.h"
#include "database/sqlite_database.h"
#include "platform/core/text.h"

namespace db {
namespace {

// True for an ASCII space (length 1) or for the two-byte pair tested below (length 2). Otherwise
// it gives false, with `length` set to the whole GBK character at i, so a caller can step past it.
// i must be below s.size().
bool IsBlankAt(const std::string& s, std::size_t i, std::size_t& length) {
  if (s[i] == ' ') {
    length = 1;
    return true;
  }
  if (i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0xA1 &&
      static_cast<unsigned char>(s[i + 1]) == 0xA1) {
    length = 2;
    return true;
  }
  length = platform::GbkCharLength(s, i);
  return false;
}

// Only ASCII capitals change, and bytes of GBK characters pass through unchanged, so the match in
// ReplaceWhereNoCase is case-blind for Latin letters only.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Every "where" in any letter case, stepping over whole GBK characters, replaced by `by`.
std::string ReplaceWhereNoCase(const std::string& s, const std::string& by, bool& found) {
  static const char kWhere[] = "where";
  std::string out;
  found = false;
  // Matching is tried only at character starts, so a trail byte can never begin a match. For
  // example, 'select * from t WHERE a=1' with by 'where b=2 and ' becomes 'select * from t where
  // b=2 and  a=1'.
  for (std::size_t i = 0; i < s.size();) {
    bool match = i + 5 <= s.size();
    for (std::size_t k = 0; match && k < 5; ++k) match = Lower(s[i + k]) == kWhere[k];
    if (match) {
      out += by;
      i += 5;
      found = true;
      continue;
    }
    std::size_t n = platform::GbkCharLength(s, i);
    out.append(s, i, n);
    i += n;
  }
  return out;
}

// Splits at every exact "from ": the text after the last delimiter is a piece only when
// it is not empty.
std::vector<std::string> SplitAtFrom(const std::string& s) {
  static const std::string kFrom = "from ";
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Matching is case-sensitive and starts only at character boundaries. For example, 'select *
  // from t' gives 'select * ' and 't', while a text ending in 'from ' gives no trailing piece.
  for (std::size_t i = 0; i < s.size();) {
    if (s.compare(i, kFrom.size(), kFrom) == 0) {
      pieces.push_back(s.substr(start, i - start));
      i += kFrom.size();
      start = i;
      continue;
    }
    i += platform::GbkCharLength(s, i);
  }
  if (start < s.size()) pieces.push_back(s.substr(start));
  return pieces;
}

}  // namespace

// Only the remembered statement text is cleared, so AddCondition refuses until another query keeps
// a text. The statement and the connection stay as they are until Close.
void SqliteRecordset::Destroy() { sqlText_.clear(); }

// Per the header, the copy shares the statement with this cursor, so closing either one ends the
// result for both.
SqliteRecordset SqliteRecordset::Clone() const { return *this; }

// Takes the database's connection. The result is false only when sqlite3_errcode reports
// SQLITE_NOMEM for that connection.
bool SqliteRecordset::Attach(const SqliteDatabase& database) {
  connection_ = database.Connection();
  return sqlite3_errcode(connection_.Get()) != SQLITE_NOMEM;
}

// A new database object that shares this cursor's connection, returned through its own Clone.
SqliteDatabase SqliteRecordset::GetDatabase() const {
  SqliteDatabase database;
  database.ShareConnection(connection_);
  return database.Clone();
}

// The check on the result is the same as Attach's, applied to whatever connection Find returns for
// the handle.
bool SqliteRecordset::SetHandle(sqlite3* handle) {
  connection_ = SqliteConnection::Find(handle);
  return sqlite3_errcode(connection_.Get()) != SQLITE_NOMEM;
}

// Uses its own prepared statement, so the cursor's current statement keeps its place. Rows are
// counted by stepping to the end, so the cost grows with the size of the result.
bool SqliteRecordset::CountRows(const std::string& utf8, int& rows, int& columns) const {
  rows = 0;
  columns = 0;
  if (!connection_.Get() || utf8.empty()) return false;
  // Only the first statement of the text is counted, by stepping a second prepared copy
  // of it; a statement that writes is never run a second time.
  SqliteStatement counter;
  if (PrepareStatement(connection_.Get(), utf8, counter) != SQLITE_OK || !counter.Get())
    return false;
  if (!sqlite3_stmt_readonly(counter.Get())) return false;
  int n = 0;
  int r;
  while ((r = sqlite3_step(counter.Get())) == SQLITE_ROW) ++n;
  // A step error gives false and leaves rows and columns at 0.
  if (r != SQLITE_DONE) return false;
  rows = n;
  // With no rows the columns stay 0: a three-column select that matches nothing gives 0 and 0.
  columns = n > 0 ? sqlite3_column_count(counter.Get()) : 0;
  return true;
}

// Close comes first, so the old statement ends before statement_ is reused. The values -1 mark a
// result not yet stepped or counted, and callers overwrite them only after a first row.
bool SqliteRecordset::PrepareFresh(const std::string& utf8) {
  Close();
  position_ = -1;
  rowCount_ = -1;
  return PrepareStatement(connection_.Get(), utf8, statement_) == SQLITE_OK && Statement();
}

bool SqliteRecordset::Query(const std::string& text, int mode, const std::string& value1,
                            const std::string& value2, const std::string& value3,
                            const std::vector<int>& bindFlags) {
  // Mode 0 is taken as 1. In any other mode, text is a table name and gets 'Select * From ' in
  // front of it.
  if (mode == 0) mode = 1;
  const std::string sql = mode == 1 ? text : "Select * From " + text;
  const std::string u = GbkToUtf8(sql);
  // Binding happens only when preparing succeeded. Values go to parameters 1 to 3 in order, and
  // the first bind that fails stops the rest.
  if (PrepareFresh(u) && !bindFlags.empty()) {
    const std::string* values[3] = {&value1, &value2, &value3};
    const std::size_t n = bindFlags.size() < 3 ? bindFlags.size() : 3;
    for (std::size_t i = 0; i < n; ++i) {
      // A non-zero flag converts the value from GBK to UTF-8 first, while zero binds the bytes
      // unchanged. Either way the value is bound as a blob.
      std::string bytes = bindFlags[i] != 0 ? GbkToUtf8(*values[i]) : *values[i];
      // The library keeps its own copy, so later steps never read released memory.
      if (sqlite3_bind_blob(Statement(), static_cast<int>(i + 1), bytes.data(),
                            static_cast<int>(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        break;
    }
  }
  // The first step runs the statement once. DONE (no rows, or a finished write) clears the
  // remembered text. ROW keeps the GBK text, and the statement is left on row 0, matching
  // position_ 0. When counting fails, position_ stays -1 and both counts become 0.
  const int r = Statement() ? sqlite3_step(Statement()) : SQLITE_MISUSE;
  if (r == SQLITE_DONE) {
    sqlText_.clear();
  } else if (r == SQLITE_ROW) {
    sqlText_ = sql;
    int rows = 0, columns = 0;
    if (CountRows(u, rows, columns)) position_ = 0;
    rowCount_ = rows;
    columnCount_ = columns;
  }
  // A write and an empty select both succeed. After DONE, RowCount stays -1 from PrepareFresh.
  return r == SQLITE_ROW || r == SQLITE_DONE;
}

// This helper and SelectWhere only build the text for RunSql, so they fail on an empty result as
// well as on an error.
bool SqliteRecordset::SelectOrderBy(const std::string& table, const std::string& order) {
  return RunSql("Select * From " + table + " ORDER BY " + order);
}

bool SqliteRecordset::SelectWhere(const std::string& table, const std::string& condition) {
  return RunSql("Select * From " + table + " Where " + condition);
}

// Unlike Query, a statement that yields no first row is a failure, and success also needs the
// count. When there is no first row, position_ and rowCount_ stay -1. When counting fails,
// rowCount_ becomes 0.
bool SqliteRecordset::RunSql(const std::string& sql) {
  const std::string u = GbkToUtf8(sql);
  if (!PrepareFresh(u) || sqlite3_step(Statement()) != SQLITE_ROW) return false;
  sqlText_ = sql;
  int rows = 0, columns = 0;
  const bool counted = CountRows(u, rows, columns);
  rowCount_ = rows;
  columnCount_ = columns;
  if (counted) position_ = 0;
  return counted;
}

void SqliteRecordset::Close() {
  // Ends the statement for the copies of this cursor too.
  statement_.Close();
  statement_.Reset();
  // Clearing namesOf_ makes ColumnIndex rebuild its name cache for the next statement, even one
  // prepared at the same address.
  namesOf_ = nullptr;
}

bool SqliteRecordset::AddCondition(const std::string& condition) {
  // Only a result that reached a row keeps sqlText_. An empty condition just runs that text again.
  if (!Statement() || sqlText_.empty()) return false;
  if (condition.empty()) return RunSql(sqlText_);
  std::string text;
  bool hasWhere = false;
  std::string replaced = ReplaceWhereNoCase(sqlText_, "where " + condition + " and ", hasWhere);
  // When the text already has a where, every where becomes 'where condition and '. So 'select *
  // from t where a=1' with 'b=2' gives 'select * from t where b=2 and  a=1'.
  if (hasWhere) {
    text = replaced;
  } else {
    // With no where, the clause goes after the first word that follows 'from ': leading blanks are
    // skipped, then the first blank after the word is replaced. A text with no 'from ' gives
    // false.
    std::vector<std::string> pieces = SplitAtFrom(sqlText_);
    if (pieces.size() < 2) return false;
    std::string second = pieces[1];
    std::size_t i = 0, n = 0;
    while (i < second.size() && IsBlankAt(second, i, n)) i += n;
    second.erase(0, i);
    std::size_t blank = std::string::npos;
    for (std::size_t k = 0; k < second.size(); k += n) {
      if (IsBlankAt(second, k, n)) {
        blank = k;
        break;
      }
    }
    const std::string insert = " where " + condition + " ";
    // For example, 'select * from t order by a' with 'b=2' gives 'select * from t where b=2 order
    // by a'. A text that ends at the table name gets ' where b=2 ' appended.
    if (blank != std::string::npos)
      second.replace(blank, n, insert);
    else
      second += insert;
    text = pieces[0] + "from " + second;
  }
  // The new text is tried in a separate statement. A condition that matches nothing, or a failed
  // prepare, leaves the old result and position untouched.
  const std::string u = GbkToUtf8(text);
  SqliteStatement fresh;
  if (PrepareStatement(connection_.Get(), u, fresh) == SQLITE_OK && fresh.Get() &&
      sqlite3_step(fresh.Get()) == SQLITE_ROW) {
    int rows = 0, columns = 0;
    if (CountRows(u, rows, columns) && rows >= 1) {
      // sqlText_ is not updated, so a later AddCondition starts again from the text of the last
      // Query or RunSql.
      statement_.Close();
      statement_ = fresh;
      namesOf_ = nullptr;
      position_ = 0;
      rowCount_ = rows;
      columnCount_ = columns;
      return true;
    }
  }
  return false;
}

// Reads the connection's count, so a write made through any cursor or database object sharing it
// is reported here too.
int SqliteRecordset::Changes() const {
  sqlite3* handle = connection_.Get();
  return handle ? sqlite3_changes(handle) : 0;
}

// -1 when no first row was reached, and 0 when counting failed.
int SqliteRecordset::RowCount() const { return rowCount_; }

bool SqliteRecordset::IsOpen() const { return Statement() != nullptr; }

// sqlite3_data_count is 0 whenever the statement stands on no row, and position_ tells
// before-first from after-last.
bool SqliteRecordset::IsBeforeFirst() const {
  return sqlite3_data_count(Statement()) == 0 && position_ == -1;
}

bool SqliteRecordset::IsAfterLast() const {
  return sqlite3_data_count(Statement()) == 0 && position_ == -2;
}

bool SqliteRecordset::First() { return GoToRow(0); }

// With rowCount_ -1 or 0 this asks for a negative row, which leaves the cursor before the first
// row and gives false.
bool SqliteRecordset::Last() { return GoToRow(rowCount_ - 1); }

// An out-of-range row resets the statement and sets position_ to -1 below the range or to -2 above
// it. With 3 rows, GoToRow(3) gives -2 and false.
bool SqliteRecordset::GoToRow(int a) {
  if (a < 0 || a >= rowCount_) {
    sqlite3_reset(Statement());
    position_ = a < 0 ? -1 : -2;
    return false;
  }
  // A closed result has no row to stand on, not even the one it last stood on.
  if (!Statement()) {
    position_ = -1;
    return false;
  }
  int steps;
  // Moving back resets and steps a+1 times from the start: from row 3 to row 1 takes a reset and 2
  // steps. Asking for the current row takes no step.
  if (a < position_) {
    if (sqlite3_reset(Statement()) != SQLITE_OK) {
      position_ = -1;
      return false;
    }
    steps = a + 1;
  } else {
    // After the end the statement has been reset, so stepping starts as if from before the first
    // row: GoToRow(1) then takes 2 steps.
    if (position_ == -2) position_ = -1;
    steps = a - position_;
  }
  for (int k = 0; k < steps; ++k) {
    // A step that ends early, for example when rows were deleted after counting, puts the cursor
    // before the first row.
    if (sqlite3_step(Statement()) != SQLITE_ROW) {
      position_ = -1;
      sqlite3_reset(Statement());
      return false;
    }
  }
  position_ = a;
  return true;
}

// From after the end (-2), both Previous and Next give false and move the cursor before the first
// row, so the following Next returns row 0.
bool SqliteRecordset::Previous() { return GoToRow(position_ - 1); }

bool SqliteRecordset::Next() { return GoToRow(position_ + 1); }

int SqliteRecordset::Position() const { return position_; }

// Asks the statement rather than columnCount_, so the count is known even for a result with no
// rows.
int SqliteRecordset::ColumnCount() const {
  return Statement() ? sqlite3_column_count(Statement()) : 0;
}

std::string SqliteRecordset::ColumnName(int column) {
  if (!Statement() || column < 0 || column >= sqlite3_column_count(Statement())) return {};
  return Utf8ToGbk(sqlite3_column_name(Statement(), column));
}

int SqliteRecordset::ColumnIndex(const std::string& name) {
  const int n = ColumnCount();
  if (n == 0) return -1;
  // A statement finalized and a new one prepared at the same address, or one prepared again
  // by SQLite after a schema change, counts as new.
  const int prepared = sqlite3_stmt_status(Statement(), SQLITE_STMTSTATUS_REPREPARE, 0);
  // The cache is rebuilt when the statement, its reprepare count or its column count changes.
  // Uniqueness is checked pairwise once per rebuild.
  if (namesOf_ != Statement() || namesPrepared_ != prepared ||
      static_cast<int>(columnNames_.size()) != n) {
    columnNames_.clear();
    for (int i = 0; i < n; ++i) columnNames_.push_back(ColumnName(i));
    namesOf_ = Statement();
    namesPrepared_ = prepared;
    namesUnique_ = true;
    for (int i = 0; i < n && namesUnique_; ++i)
      for (int k = 0; k < i && namesUnique_; ++k)
        namesUnique_ =
            columnNames_[static_cast<std::size_t>(i)] != columnNames_[static_cast<std::size_t>(k)];
    lastFound_ = -1;
  }
  // For example, after column 2 is found, a lookup of column 3's name returns 3 without a search.
  // Otherwise the first column with the name wins, and no match gives -1.
  if (namesUnique_ && lastFound_ + 1 < n &&
      columnNames_[static_cast<std::size_t>(lastFound_ + 1)] == name)
    return ++lastFound_;
  int found = -1;
  for (int i = 0; i < n && found == -1; ++i)
    if (columnNames_[static_cast<std::size_t>(i)] == name) found = i;
  if (found != -1) lastFound_ = found;
  return found;
}

bool SqliteRecordset::ReadText(const std::string& name, std::string& text) {
  const int i = ColumnIndex(name);
  const unsigned char* p = nullptr;
  if (Statement() && i >= 0) p = sqlite3_column_text(Statement(), i);
  // The text ends at its first zero byte, and SQLite ends every text with one: no call
  // for its length, which costs a round trip through the connection's mutex per column.
  text = p ? Utf8ToGbk(reinterpret_cast<const char*>(p)) : std::string();
  // False when the name matches no column or there is no statement. A null value still gives true,
  // with empty text.
  return i != -1 && Statement() != nullptr;
}

std::string SqliteRecordset::SqlText() {
  return Utf8ToGbk(Statement() ? sqlite3_sql(Statement()) : nullptr);
}

// 0 for a column out of range. Otherwise it is the size in bytes of the current row's value.
int SqliteRecordset::ColumnBytes(int column) const {
  if (!Statement() || column < 0 || column >= sqlite3_column_count(Statement())) return 0;
  return sqlite3_column_bytes(Statement(), column);
}

}  // namespace db
