// The recordset facade: every call works on the one shared cursor of the back-end that
// DbKind selects, so every query replaces the previous result.
#pragma once

#include <string>

namespace db {

class DbConnection;

class DbRecordset {
 public:
  void Destroy();
  DbRecordset Clone() const;

  bool Attach(const DbConnection& connection);
  bool Query(const std::string& text, int mode = 1);
  bool DeleteWhere(const std::string& table, const std::string& condition);
  bool First();
  bool Last();
  int RowCount();
  bool Next();
  bool ReadText(const std::string& column, std::string& text);
  void Close();
  int ColumnIndex(const std::string& column);
  std::string ColumnName(int column);
  int ColumnCount();
  bool Exists(const std::string& table, const std::string& condition);
};

}  // namespace db
