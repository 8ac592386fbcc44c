// The recordset facade: every call works on the one shared cursor of the back-end that
// DbKind selects, so every query replaces the previous result.
#pragma once

#include <cstdint>
#include <string>

#include "database/db_values.h"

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

  // Typed readers of the current row; the caller's variable is untouched when DbKind
  // selects no back-end.
  bool ReadFloat(const std::string& column, float& value);
  bool ReadBool(const std::string& column, bool& value);
  bool ReadDateTime(const std::string& column, DateTime& value);
  bool ReadDouble(const std::string& column, double& value);
  bool ReadInt64(const std::string& column, std::int64_t& value);
  bool ReadBytes(const std::string& column, ByteSet& value);
  // INSERT from "ColumnA='first',ColumnB='second'"; each value is a quoted SQL text, so a
  // comma inside it stays in it. The shared result is left alone.
  bool AddRecord(const std::string& table, const std::string& assignments);
  bool UpdateWhere(const std::string& table, const std::string& assignments,
                   const std::string& condition);
  // Stores `value` unchanged in `column`: an UPDATE of the rows that meet `condition`, or
  // an INSERT of one row without a condition. Ends the shared result.
  bool WriteValue(const std::string& table, const std::string& column,
                  const std::string& condition = {}, const ByteSet& value = {});
  bool WriteValueMysql(const std::string& table, const std::string& column,
                       const std::string& condition = {}, const ByteSet& value = {});
  bool WriteValueSqlite(const std::string& table, const std::string& column,
                        const std::string& condition = {}, const ByteSet& value = {});
};

}  // namespace db
