// A result cursor over one prepared SQLite statement, with random access on a
// forward-only statement (moving back runs the statement again).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/db_values.h"
#include "database/handles.h"

namespace db {

class SqliteDatabase;

class SqliteRecordset {
 public:
  void Destroy();
  SqliteRecordset Clone() const;

  // The cursor shares the connection of `database`: once any holder closes it, the cursor
  // refuses every statement until it is attached again.
  bool Attach(const SqliteDatabase& database);
  SqliteDatabase GetDatabase() const;
  // Attaches to whichever connection holds the open handle `handle` (none when none does).
  bool SetHandle(sqlite3* handle);
  // mode 0/1: `text` is a statement; any other mode: `text` names a table.
  // Up to three values are bound; bindFlags[i] non-zero binds value i as GBK text.
  bool Query(const std::string& text, int mode = 1, const std::string& value1 = {},
             const std::string& value2 = {}, const std::string& value3 = {},
             const std::vector<int>& bindFlags = {});
  bool SelectOrderBy(const std::string& table, const std::string& order);
  bool SelectWhere(const std::string& table, const std::string& condition);
  bool RunSql(const std::string& sql);
  void Close();
  bool AddCondition(const std::string& condition);
  int Changes() const;
  int RowCount() const;
  bool IsOpen() const;
  bool IsBeforeFirst() const;
  bool IsAfterLast() const;
  bool First();
  bool Last();
  bool GoToRow(int row);
  bool Previous();
  bool Next();
  int Position() const;
  int ColumnCount() const;
  std::string ColumnName(int column);
  int ColumnIndex(const std::string& name);
  bool ReadText(const std::string& name, std::string& text);
  std::string SqlText();
  int ColumnBytes(int column) const;

  // Typed readers take a column of the current row by name; a name that matches no column,
  // or no open statement, gives false and the null value (0, an empty byte set, false, the
  // empty date-time).
  std::string ColumnDeclType(int column);
  // With a name the name decides the column, else `column` (0-based) does.
  Variant ReadVariant(const std::string& name = {}, int column = 0);
  bool ReadVariantInto(const std::string& name, int column, Variant& value);
  bool ReadInt(const std::string& name, std::int32_t& value);
  bool ReadInt64(const std::string& name, std::int64_t& value);
  bool ReadFloat(const std::string& name, float& value);
  bool ReadDouble(const std::string& name, double& value);
  bool ReadBlob(const std::string& name, ByteSet& value);
  // True for "1", "yes", "on", "true" and "真", exactly.
  bool ReadBool(const std::string& name, bool& value);
  bool ReadDateTime(const std::string& name, DateTime& value);
  // Runs the first statement of `sql` apart from the current result: row 0 holds the
  // column names, NULL reads as "". `rows` counts the header row too.
  bool QueryTable(const std::string& sql, int& rows, int& columns, TextTable& table);
  bool ReplaceInColumn(const std::string& table, const std::string& column,
                       const std::string& oldText, const std::string& newText,
                       const std::string& condition = {});
  // Column `column` of the only row that meets the condition; untouched unless exactly one.
  bool ReadIntWhere(const std::string& table, const std::string& condition, std::int32_t& value,
                    int column = 0);
  bool ExistsWhere(const std::string& table, const std::string& condition);
  static void PagerStates(int page, int pages, db::PagerStates& states);

  sqlite3* Handle() const { return connection_.Get(); }
  const SqliteConnection& Connection() const { return connection_; }

 private:
  // Counts the rows and columns of the first statement of `utf8` without running a
  // statement that writes; true when counted.
  bool CountRows(const std::string& utf8, int& rows, int& columns) const;
  // Drops the current statement and prepares `utf8` as the new one; false leaves none.
  bool PrepareFresh(const std::string& utf8);
  // The current statement, shared with copies of this cursor; null once any of them closed it.
  sqlite3_stmt* Statement() const { return statement_.Get(); }

  SqliteConnection connection_;
  SqliteStatement statement_;
  std::string sqlText_;
  std::int32_t position_ = 0;
  std::int32_t rowCount_ = 0;
  std::int32_t columnCount_ = 0;
  // GBK column names of `namesOf_` as prepared `namesPrepared_` times: looking a column up
  // by name for every value read would otherwise convert every name again.
  std::vector<std::string> columnNames_;
  sqlite3_stmt* namesOf_ = nullptr;
  int namesPrepared_ = -1;
  // Readers mostly take the columns in their order: the one after the last found is tried
  // first, which gives the same column as the search when no name occurs twice.
  bool namesUnique_ = false;
  int lastFound_ = -1;
};

}  // namespace db
