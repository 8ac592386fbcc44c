// Typed readers and statement builders of the recordset facade.
#include <vector>

#include "database/backend.h"
#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/mysql_database.h"
#include "database/mysql_recordset.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"

namespace db {
namespace {

struct Assignment {
  std::string name;
  std::string value;  // between its quotes, doubled quotes kept as they stand
};

// Reads name='value' pairs separated by commas, left to right. A value ends at the quote
// that is not doubled, so commas, "='" and "''" inside it stay in it. False when a pair
// is left unfinished or something other than a comma follows a value.
bool ReadAssignments(const std::string& text, std::vector<Assignment>& pairs) {
  pairs.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t equals = text.find("='", at);
    if (equals == std::string::npos) return pairs.empty();
    Assignment pair;
    pair.name = text.substr(at, equals - at);
    std::size_t k = equals + 2;
    bool closed = false;
    for (; k < text.size(); ++k) {
      if (text[k] != '\'') continue;
      if (k + 1 < text.size() && text[k + 1] == '\'') {
        ++k;
        continue;
      }
      closed = true;
      break;
    }
    if (!closed) return false;
    pair.value = text.substr(equals + 2, k - equals - 2);
    pairs.push_back(std::move(pair));
    at = k + 1;
    if (at == text.size()) break;
    if (text[at] != ',') return false;
    ++at;
  }
  return true;
}

}  // namespace

bool DbRecordset::ReadFloat(const std::string& column, float& value) {
  return SelectedBackend().ReadFloat(column, value);
}

bool DbRecordset::ReadBool(const std::string& column, bool& value) {
  return SelectedBackend().ReadBool(column, value);
}

bool DbRecordset::ReadDateTime(const std::string& column, DateTime& value) {
  return SelectedBackend().ReadDateTime(column, value);
}

bool DbRecordset::ReadDouble(const std::string& column, double& value) {
  return SelectedBackend().ReadDouble(column, value);
}

bool DbRecordset::ReadInt64(const std::string& column, std::int64_t& value) {
  return SelectedBackend().ReadInt64(column, value);
}

bool DbRecordset::ReadBytes(const std::string& column, ByteSet& value) {
  return SelectedBackend().ReadBytes(column, value);
}

bool DbRecordset::AddRecord(const std::string& table, const std::string& assignments) {
  std::vector<Assignment> pairs;
  if (!ReadAssignments(assignments, pairs)) return false;
  std::string columns, values;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    if (k) {
      columns += ",";
      values += ",";
    }
    columns += pairs[k].name;
    values += "'" + pairs[k].value + "'";
  }
  return SelectedBackend().ExecuteSingle("INSERT INTO " + table + " (" + columns + ") VALUES (" +
                                         values + ")");
}

bool DbRecordset::UpdateWhere(const std::string& table, const std::string& assignments,
                              const std::string& condition) {
  return SelectedBackend().ExecuteSingle("UPDATE " + table + " SET " + assignments + " WHERE (" +
                                         condition + ")");
}

bool DbRecordset::WriteValue(const std::string& table, const std::string& column,
                             const std::string& condition, const ByteSet& value) {
  return SelectedBackend().WriteValue(table, column, condition, value);
}

bool DbRecordset::WriteValueMysql(const std::string& table, const std::string& column,
                                  const std::string& condition, const ByteSet& value) {
  if (!SharedMysqlRecordset) return false;
  const std::string statement = !condition.empty()
                                    ? "update " + table + " set " + column + "=? where " + condition
                                    : "insert into " + table + " (" + column + ") values (?)";
  std::vector<std::int32_t> flags(1);
  const bool result = SharedMysqlRecordset->Query(
      statement, 1, std::string(value.begin(), value.end()), {}, {}, &flags);
  SharedMysqlRecordset->Close();
  return result;
}

bool DbRecordset::WriteValueSqlite(const std::string& table, const std::string& column,
                                   const std::string& condition, const ByteSet& value) {
  if (!SharedSqliteRecordset || !SharedSqliteDatabase) return false;
  // The shared cursor keeps the handle it was attached to; once that connection is closed
  // the handle is gone, and only the open connection's own handle may be used.
  if (!SharedSqliteDatabase->GetHandle() ||
      !SharedSqliteRecordset->Connection().SameAs(SharedSqliteDatabase->Connection()))
    return false;
  const std::string statement = !condition.empty()
                                    ? "update " + table + " set " + column + "=? where " + condition
                                    : "insert into " + table + " (" + column + ") values (?)";
  const bool result = SharedSqliteRecordset->Query(
      statement, 1, std::string(value.begin(), value.end()), {}, {}, std::vector<int>{0});
  SharedSqliteRecordset->Close();
  return result;
}

}  // namespace db
