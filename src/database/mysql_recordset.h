// A stored result of a MySQL (MariaDB) query, walked by row number.
#pragma once

#include <string>

namespace db {

class MysqlDatabase;

class MysqlRecordset {
 public:
  void Destroy() {}
  MysqlRecordset Clone() const { return *this; }
  bool Attach(const MysqlDatabase&) { return false; }
  bool Query(const std::string&) { return false; }
  void Close() {}
  int RowCount() const { return 0; }
  int ColumnCount() const { return 0; }
  bool Next() { return false; }
  bool First() { return false; }
  bool Last() { return false; }
  std::string ColumnName(int) const { return {}; }
  int ColumnIndex(const std::string&) const { return -1; }
  bool ReadText(const std::string&, std::string& text) {
    text.clear();
    return false;
  }
};

}  // namespace db
