// The back-end selector and the four connector objects behind the two facades.
#pragma once

#include <cstdint>

namespace db {

class SqliteRecordset;
class SqliteDatabase;
class MysqlRecordset;
class MysqlDatabase;

inline constexpr std::int32_t DbKindSqlite = 1;
inline constexpr std::int32_t DbKindMysql = 3;

// Written only by DbConnection::Open; 0 until the first open.
extern std::int32_t DbKind;

extern SqliteRecordset* SharedSqliteRecordset;
extern SqliteDatabase* SharedSqliteDatabase;
extern MysqlRecordset* SharedMysqlRecordset;
extern MysqlDatabase* SharedMysqlDatabase;

// Creates the four connector objects (once, at start-up) and destroys them (at exit).
// Their destroy operations close no connection and finalize no statement; a connection or
// statement that nothing holds any more is released with its last holder.
void CreateConnectors();
void DestroyConnectors();

}  // namespace db
