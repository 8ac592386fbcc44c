/*
 * Backend is the null back-end: every call fails or returns zero or empty. ConnectorBackend
 * forwards the calls both databases share to a connection and a cursor, each reached through a
 * global pointer given as a template argument. SqliteBackend and MysqlBackend add what differs
 * between them: opening, table and column creation, the version text, compacting, and byte
 * columns. SelectedBackend picks one of them anew on every call from DbKind and whether both
 * shared objects exist, and otherwise falls back to the null back-end.
 */
#include "database/backend.h"

#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/mysql_database.h"
#include "database/mysql_recordset.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"

namespace db {

bool Backend::Open(const std::string&, const std::string&, const std::string&, const std::string&,
                   const std::string&) {
  // Every method of the base reports failure, so a caller of the null back-end sees errors rather
  // than touching a missing connection.
  return false;
}
bool Backend::Execute(const std::string&) { return false; }
bool Backend::ExecuteSingle(const std::string&) { return false; }
int Backend::Changes() { return 0; }
bool Backend::CreateTable(const std::string&) { return false; }
bool Backend::AddColumn(const std::string&, const std::string&) { return false; }
bool Backend::Commit() { return false; }
bool Backend::Rollback() { return false; }
bool Backend::BeginTransaction() { return false; }
std::string Backend::ErrorText() { return {}; }
std::string Backend::VersionText() { return {}; }
bool Backend::Vacuum() { return false; }
bool Backend::ClearTable(const std::string&) { return false; }
bool Backend::DropTable(const std::string&) { return false; }
bool Backend::Attach() { return false; }
bool Backend::Query(const std::string&, int) { return false; }
bool Backend::First() { return false; }
bool Backend::Last() { return false; }
bool Backend::Next() { return false; }
int Backend::RowCount() { return 0; }
// 0 is returned here for any column name.
int Backend::ColumnIndex(const std::string&) { return 0; }
std::string Backend::ColumnName(int) { return {}; }
int Backend::ColumnCount() { return 0; }
bool Backend::ReadText(const std::string&, std::string&) { return false; }
bool Backend::ReadFloat(const std::string&, float&) { return false; }
bool Backend::ReadBool(const std::string&, bool&) { return false; }
bool Backend::ReadDateTime(const std::string&, DateTime&) { return false; }
bool Backend::ReadDouble(const std::string&, double&) { return false; }
bool Backend::ReadInt64(const std::string&, std::int64_t&) { return false; }
bool Backend::ReadBytes(const std::string&, ByteSet&) { return false; }
bool Backend::WriteValue(const std::string&, const std::string&, const std::string&,
                         const ByteSet&) {
  return false;
}

namespace {

// What both back-ends forward alike to their connector objects, the connection `*db` and
// the shared cursor `*rs`.
template <class Database, class Recordset, Database** db, Recordset** rs>
class ConnectorBackend : public Backend {
 public:
  // Each forward returns exactly what the connector returns.
  bool Execute(const std::string& statement) override { return Db().Execute(statement); }
  int Changes() override { return Db().Changes(); }
  void Close() override { Db().Close(); }
  bool Commit() override { return Db().Commit(); }
  bool Rollback() override { return Db().Rollback(); }
  bool BeginTransaction() override { return Db().BeginTransaction(); }
  std::string ErrorText() override { return Db().ErrorText(); }
  bool ClearTable(const std::string& table) override { return Db().ClearTable(table); }
  bool DropTable(const std::string& table) override { return Db().DropTable(table); }

  // The cursor is tied to the current connection object, read through the pointer at the time of
  // the call.
  bool Attach() override { return Rs().Attach(Db()); }
  bool Query(const std::string& text, int mode) override { return Rs().Query(text, mode); }
  bool First() override { return Rs().First(); }
  bool Last() override { return Rs().Last(); }
  bool Next() override { return Rs().Next(); }
  // The cursor's row count is narrowed to int.
  int RowCount() override { return static_cast<int>(Rs().RowCount()); }
  void CloseResult() override { Rs().Close(); }
  int ColumnIndex(const std::string& column) override { return Rs().ColumnIndex(column); }
  std::string ColumnName(int column) override { return Rs().ColumnName(column); }
  int ColumnCount() override { return Rs().ColumnCount(); }
  bool ReadText(const std::string& column, std::string& text) override {
    return Rs().ReadText(column, text);
  }
  bool ReadFloat(const std::string& column, float& value) override {
    return Rs().ReadFloat(column, value);
  }
  bool ReadBool(const std::string& column, bool& value) override {
    return Rs().ReadBool(column, value);
  }
  bool ReadDateTime(const std::string& column, DateTime& value) override {
    return Rs().ReadDateTime(column, value);
  }
  bool ReadDouble(const std::string& column, double& value) override {
    return Rs().ReadDouble(column, value);
  }
  bool ReadInt64(const std::string& column, std::int64_t& value) override {
    return Rs().ReadInt64(column, value);
  }

 protected:
  // The global pointer is read again on every call, so replacing the shared object takes effect at
  // once. It must not be null, which SelectedBackend checks before handing this back-end out.
  static Database& Db() { return **db; }
  static Recordset& Rs() { return **rs; }
};

class SqliteBackend final
    : public ConnectorBackend<SqliteDatabase, SqliteRecordset, &SharedSqliteDatabase,
                              &SharedSqliteRecordset> {
 public:
  bool Open(const std::string&, const std::string&, const std::string& password,
            const std::string& database, const std::string&) override {
    // Any connection already held is closed before the open, so each Open starts from a closed
    // object.
    Db().Close();
    // Only the database and password arguments are used. Host, user and charset are ignored for
    // SQLite.
    return Db().Open(database, true, password, 1);
  }
  bool ExecuteSingle(const std::string& statement) override {
    return Db().ExecuteSingle(statement);
  }
  bool CreateTable(const std::string& table) override {
    // The new table holds only an integer primary key. The table name is put into the statement as
    // given.
    return Db().ExecuteSingle("CREATE TABLE " + table + " ( id INTEGER PRIMARY KEY )");
  }
  bool AddColumn(const std::string& table, const std::string& column) override {
    // Each added column is TEXT(50).
    return Db().ExecuteSingle("alter table " + table + " add " + column + " TEXT(50)");
  }
  std::string VersionText() override { return Db().LibraryVersion(); }
  bool Vacuum() override { return Db().Vacuum(); }
  bool ReadBytes(const std::string& column, ByteSet& value) override {
    return Rs().ReadBlob(column, value);
  }
  bool WriteValue(const std::string& table, const std::string& column, const std::string& condition,
                  const ByteSet& value) override {
    // Writes go through DbRecordset() instead of the shared cursor.
    return DbRecordset().WriteValueSqlite(table, column, condition, value);
  }
};

class MysqlBackend final
    : public ConnectorBackend<MysqlDatabase, MysqlRecordset, &SharedMysqlDatabase,
                              &SharedMysqlRecordset> {
 public:
  bool Open(const std::string& host, const std::string& user, const std::string& password,
            const std::string& database, const std::string& charset) override {
    Db().Close();
    // 3306 is MySQL's standard port, and it is fixed here.
    return Db().Connect(host, database, user, password, 3306, charset);
  }
  // The connection has no multi-statement flag: the server refuses a text with a second
  // statement before it runs any of it.
  bool ExecuteSingle(const std::string& statement) override { return Db().Execute(statement); }
  bool CreateTable(const std::string& table) override {
    // The name is quoted with backticks, and id is a 64-bit auto-increment key.
    return Db().Execute(
        "CREATE TABLE `" + table +
        "` (`id` bigint( 20 ) NOT NULL AUTO_INCREMENT  , PRIMARY KEY ( `id` )) ENGINE = InnoDB;");
  }
  bool AddColumn(const std::string& table, const std::string& column) override {
    // Each added column is varchar(50), and the table name is not quoted here.
    return Db().Execute("alter table " + table + " add " + column + " varchar(50)");
  }
  // The client library's version, not the server's.
  std::string VersionText() override { return Db().VersionText(1); }
  // MySQL has nothing to compact here.
  bool Vacuum() override { return true; }
  bool ReadBytes(const std::string& column, ByteSet& value) override {
    return Rs().ReadBytes(column, value);
  }
  bool WriteValue(const std::string& table, const std::string& column, const std::string& condition,
                  const ByteSet& value) override {
    // Writes go through DbRecordset() instead of the shared cursor.
    return DbRecordset().WriteValueMysql(table, column, condition, value);
  }
};

}  // namespace

// The three objects live for the whole program. Because the choice is made fresh on each call,
// changing DbKind or the shared pointers switches back-ends without any other step.
Backend& SelectedBackend() {
  static Backend none;
  static SqliteBackend sqlite;
  static MysqlBackend mysql;
  // SQLite is chosen only when both its connection and its cursor exist.
  if (DbKind == DbKindSqlite && SharedSqliteDatabase && SharedSqliteRecordset) return sqlite;
  if (DbKind == DbKindMysql && SharedMysqlDatabase && SharedMysqlRecordset) return mysql;
  // Any other DbKind, or a missing shared object, gives the null back-end.
  return none;
}

}  // namespace db
