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
// Destroying them closes no connection and finalizes no statement.
void CreateConnectors();
void DestroyConnectors();

// The connection handles the connectors held when they were destroyed. The bank opened
// last stays open until the process ends: its connection is kept here, held rather than
// lost (a leak checker at exit finds it in use).
extern const void* SqliteHandleAtExit;
extern const void* MysqlHandleAtExit;

}  // namespace db
