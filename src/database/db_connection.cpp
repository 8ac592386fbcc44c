#include "database/db_connection.h"

#include "database/db_kind.h"
#include "database/mysql_database.h"
#include "database/sqlite_database.h"

namespace db {

DbConnection::DbConnection() { sheet_.Init(); }

void DbConnection::Destroy() { sheet_.Destroy(); }

DbConnection DbConnection::Clone() const {
  DbConnection copy;
  copy.sheet_ = sheet_.Clone();
  return copy;
}

bool DbConnection::Open(const std::string& host, const std::string& user,
                        const std::string& password, const std::string& database,
                        const std::string& charset, int kind) {
  DbKind = kind;
  const std::string cs = charset.empty() ? std::string("GBK") : charset;
  if (kind == DbKindMysql && SharedMysqlDatabase) {
    SharedMysqlDatabase->Close();
    return SharedMysqlDatabase->Connect(host, database, user, password, 3306, cs);
  }
  if (kind == DbKindSqlite && SharedSqliteDatabase) {
    SharedSqliteDatabase->Close();
    return SharedSqliteDatabase->Open(database, true, password, 1);
  }
  return false;
}

bool DbConnection::Execute(const std::string& statement) {
  if (DbKind == DbKindSqlite && SharedSqliteDatabase) return SharedSqliteDatabase->Execute(statement);
  if (DbKind == DbKindMysql && SharedMysqlDatabase) return SharedMysqlDatabase->Execute(statement);
  return false;
}

void DbConnection::Close() {
  if (DbKind == DbKindSqlite && SharedSqliteDatabase) SharedSqliteDatabase->Close();
  if (DbKind == DbKindMysql && SharedMysqlDatabase) SharedMysqlDatabase->Close();
}

}  // namespace db
