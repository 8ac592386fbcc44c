// A result cursor over one prepared SQLite statement, with random access on a
// forward-only statement (moving back runs the statement again).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteDatabase;

class SqliteRecordset {
 public:
  void Destroy();
  SqliteRecordset Clone() const;

  bool Attach(const SqliteDatabase& database);
  SqliteDatabase GetDatabase() const;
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

  sqlite3* Handle() const { return handle_; }
  sqlite3_stmt* Statement() const { return statement_; }

 private:
  // Counts the rows and columns of the first statement of `utf8` without running a
  // statement that writes; true when counted.
  bool CountRows(const std::string& utf8, int& rows, int& columns) const;

  sqlite3* handle_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  const char* columnPointer_ = nullptr;
  std::string sqlText_;
  std::int32_t position_ = 0;
  std::int32_t rowCount_ = 0;
  std::int32_t columnCount_ = 0;
};

}  // namespace db
