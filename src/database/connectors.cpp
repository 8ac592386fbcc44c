/*
 * Owns the DbKind selector and the four connector objects behind the facades. CreateConnectors
 * allocates all four. DestroyConnectors first copies each database's connection handle into the
 * AtExit pointers, then releases every connector and nulls its pointer, so a second call finds
 * only nulls and changes nothing.
 */
#include "database/db_kind.h"
#include "database/mysql_database.h"
#include "database/mysql_recordset.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"

namespace db {

std::int32_t DbKind = 0;

SqliteRecordset* SharedSqliteRecordset = nullptr;
SqliteDatabase* SharedSqliteDatabase = nullptr;
MysqlRecordset* SharedMysqlRecordset = nullptr;
MysqlDatabase* SharedMysqlDatabase = nullptr;

const void* SqliteHandleAtExit = nullptr;
const void* MysqlHandleAtExit = nullptr;

void CreateConnectors() {
  SharedSqliteRecordset = new SqliteRecordset();
  SharedSqliteDatabase = new SqliteDatabase();
  SharedMysqlRecordset = new MysqlRecordset();
  SharedMysqlDatabase = new MysqlDatabase();
}

namespace {

template <typename Connector>
void Release(Connector*& connector) {
  // Destroy runs only on a live object, and deleting null does nothing, so a null pointer passes
  // through and stays null.
  if (connector) connector->Destroy();
  delete connector;
  connector = nullptr;
}

}  // namespace

// The handles must be read before Release nulls the database pointers.
void DestroyConnectors() {
  // Destroy never closes a connection or finalizes a statement: the bank opened last stays
  // open until the process ends.
  if (SharedSqliteDatabase) SqliteHandleAtExit = SharedSqliteDatabase->GetHandle();
  if (SharedMysqlDatabase) MysqlHandleAtExit = SharedMysqlDatabase->GetHandle();
  Release(SharedSqliteRecordset);
  Release(SharedSqliteDatabase);
  Release(SharedMysqlRecordset);
  Release(SharedMysqlDatabase);
}

}  // namespace db
