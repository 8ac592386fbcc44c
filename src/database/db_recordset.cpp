#include "database/db_recordset.h"

#include "database/db_kind.h"
#include "database/mysql_database.h"
#include "database/mysql_recordset.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"

namespace db {
namespace {

bool UsesSqlite() { return DbKind == DbKindSqlite && SharedSqliteRecordset && SharedSqliteDatabase; }
bool UsesMysql() { return DbKind == DbKindMysql && SharedMysqlRecordset && SharedMysqlDatabase; }

}  // namespace

void DbRecordset::Destroy() {}

DbRecordset DbRecordset::Clone() const { return DbRecordset(); }

bool DbRecordset::Attach(const DbConnection&) {
  if (UsesSqlite()) return SharedSqliteRecordset->Attach(*SharedSqliteDatabase);
  if (UsesMysql()) return SharedMysqlRecordset->Attach(*SharedMysqlDatabase);
  return false;
}

bool DbRecordset::Query(const std::string& text, int mode) {
  if (UsesSqlite()) return SharedSqliteRecordset->Query(text, mode);
  if (UsesMysql()) return SharedMysqlRecordset->Query(text, mode);
  return false;
}

bool DbRecordset::DeleteWhere(const std::string& table, const std::string& condition) {
  const std::string sql = "DELETE FROM " + table + " WHERE (" + condition + ")";
  if (UsesSqlite()) return SharedSqliteDatabase->Execute(sql);
  if (UsesMysql()) return SharedMysqlDatabase->Execute(sql);
  return false;
}

bool DbRecordset::First() {
  if (UsesSqlite()) return SharedSqliteRecordset->First();
  if (UsesMysql()) return SharedMysqlRecordset->First();
  return false;
}

bool DbRecordset::Last() {
  if (UsesSqlite()) return SharedSqliteRecordset->Last();
  if (UsesMysql()) return SharedMysqlRecordset->Last();
  return false;
}

int DbRecordset::RowCount() {
  if (UsesSqlite()) return SharedSqliteRecordset->RowCount();
  if (UsesMysql()) return static_cast<int>(SharedMysqlRecordset->RowCount());
  return 0;
}

bool DbRecordset::Next() {
  if (UsesSqlite()) return SharedSqliteRecordset->Next();
  if (UsesMysql()) return SharedMysqlRecordset->Next();
  return false;
}

bool DbRecordset::ReadText(const std::string& column, std::string& text) {
  if (UsesSqlite()) return SharedSqliteRecordset->ReadText(column, text);
  if (UsesMysql()) return SharedMysqlRecordset->ReadText(column, text);
  return false;
}

void DbRecordset::Close() {
  if (UsesSqlite()) SharedSqliteRecordset->Close();
  if (UsesMysql()) SharedMysqlRecordset->Close();
}

int DbRecordset::ColumnIndex(const std::string& column) {
  if (UsesSqlite()) return SharedSqliteRecordset->ColumnIndex(column);
  if (UsesMysql()) return SharedMysqlRecordset->ColumnIndex(column);
  return 0;
}

std::string DbRecordset::ColumnName(int column) {
  if (UsesSqlite()) return SharedSqliteRecordset->ColumnName(column);
  if (UsesMysql()) return SharedMysqlRecordset->ColumnName(column);
  return {};
}

int DbRecordset::ColumnCount() {
  if (UsesSqlite()) return SharedSqliteRecordset->ColumnCount();
  if (UsesMysql()) return SharedMysqlRecordset->ColumnCount();
  return 0;
}

bool DbRecordset::Exists(const std::string& table, const std::string& condition) {
  const std::string sql = "SELECT * FROM " + table + " WHERE " + condition;
  if (UsesSqlite()) {
    SharedSqliteRecordset->Query(sql, 1);
    const int n = SharedSqliteRecordset->RowCount();
    SharedSqliteRecordset->Close();
    return n > 0;
  }
  if (UsesMysql()) {
    SharedMysqlRecordset->Query(sql);
    const auto n = SharedMysqlRecordset->RowCount();
    SharedMysqlRecordset->Close();
    return n > 0;
  }
  return false;
}

}  // namespace db
