// A stored result of a MySQL (MariaDB) query, walked by row number and read by column name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/db_values.h"
#include "database/handles.h"

namespace db {

class MysqlDatabase;

// One column's description, copied from the library's MYSQL_FIELD record.
struct MysqlColumnInfo {
  std::string name;
  std::string org_name;
  std::string table;
  std::string org_table;
  std::string db;
  std::string catalog;
  std::string def;
  std::uint32_t length = 0;
  std::uint32_t max_length = 0;
  std::uint32_t name_length = 0;
  std::uint32_t org_name_length = 0;
  std::uint32_t table_length = 0;
  std::uint32_t org_table_length = 0;
  std::uint32_t db_length = 0;
  std::uint32_t catalog_length = 0;
  std::uint32_t def_length = 0;
  std::uint32_t flags = 0;
  std::uint32_t decimals = 0;
  std::uint32_t charsetnr = 0;
  std::uint32_t type = 0;
};

class MysqlRecordset {
 public:
  void Destroy();
  MysqlRecordset Clone() const;

  // The cursor shares the connection of `database`: once any holder closes it, the cursor
  // refuses every statement until it is attached again.
  bool Attach(const MysqlDatabase& database);
  // Attaches to whichever connection holds the open handle `handle` (none when none does).
  bool SetHandle(st_mysql* handle);
  MysqlDatabase GetDatabase() const;
  st_mysql* GetHandle() const { return connection_.Get(); }
  // mode 0/1: `text` is a statement; any other mode: `text` names a table. The first
  // flags->size() values (at most three; a longer array is cut to three) are escaped,
  // quoted and placed into the statement's "?" marks, left to right.
  bool Query(const std::string& text, int mode = 1, const std::string& value1 = {},
             const std::string& value2 = {}, const std::string& value3 = {},
             std::vector<std::int32_t>* flags = nullptr);
  void Close();
  bool HasResult() const { return result_.Get() != nullptr; }
  std::uint64_t AffectedRows() const;
  std::uint64_t RowCount() const;
  std::int32_t ColumnCount() const;
  bool Next();
  bool SeekRow(std::uint64_t row);
  bool First();
  bool Last();
  std::string ColumnName(std::int32_t index) const;
  std::int32_t ColumnIndex(const std::string& name) const;
  std::int32_t ColumnLength(const std::string& name) const;
  std::int32_t ColumnMaxLength(const std::string& name) const;
  std::string ColumnNames() const;
  bool ReadText(const std::string& name, std::string& text) const;
  bool ReadDouble(const std::string& name, double& value) const;
  bool ReadFloat(const std::string& name, float& value) const;
  bool ReadInt(const std::string& name, std::int32_t& value) const;
  bool ReadInt64(const std::string& name, std::int64_t& value) const;
  bool ReadBool(const std::string& name, bool& value) const;
  // part 1: the date at 00:00:00; part 2: the time of day on 2000-01-01; else the whole value.
  bool ReadDateTime(const std::string& name, DateTime& value, int part = 0) const;
  bool ReadBytes(const std::string& name, ByteSet& bytes) const;
  // By 0-based index (the name not given): `columnName` receives that column's name.
  Variant ReadVariant(std::int32_t index = 0, std::string* columnName = nullptr) const;
  // By name; an empty name matches no column. Always holds a text ("" when nothing was read).
  Variant ReadVariant(const std::string& name) const;
  // Leaves `value` unchanged when nothing was read.
  bool ReadVariantInto(std::int32_t index, Variant& value, std::string* columnName = nullptr) const;
  bool ReadVariantInto(const std::string& name, Variant& value) const;
  static void PagerStates(std::int32_t page, std::int32_t pages, db::PagerStates& states);
  std::string EscapeText(const std::string& value) const;

 private:
  MysqlConnection connection_;
  // Shared by copies; the last holder frees it.
  MysqlResult result_;
  char** row_ = nullptr;
  std::vector<MysqlColumnInfo> columns_;
};

}  // namespace db
