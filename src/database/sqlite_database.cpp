#include "database/sqlite_database.h"

#include <sqlite3.h>

#include "database/conversion.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace db {

void SqliteDatabase::ErrorTextFree::operator()(char* text) const { sqlite3_free(text); }

SqliteDatabase::SqliteDatabase(const SqliteDatabase& other) : connection_(other.connection_) {}

SqliteDatabase& SqliteDatabase::operator=(const SqliteDatabase& other) {
  if (this != &other) {
    connection_ = other.connection_;
    keptError_.reset();
  }
  return *this;
}

void SqliteDatabase::Destroy() {}

SqliteDatabase SqliteDatabase::Clone() const { return SqliteDatabase(*this); }

sqlite3* SqliteDatabase::GetHandle() const { return connection_.Get(); }

bool SqliteDatabase::SetHandle(sqlite3* handle) {
  connection_ = SqliteConnection::Find(handle);
  return sqlite3_errcode(connection_.Get()) != SQLITE_NOMEM;
}

void SqliteDatabase::ShareConnection(const SqliteConnection& connection) {
  connection_ = connection;
}

bool SqliteDatabase::IsUsable() const { return sqlite3_errcode(connection_.Get()) != SQLITE_NOMEM; }

bool SqliteDatabase::Open(const std::string& file, bool isFile, const std::string& key,
                          int createIfMissing) {
  // Whether the file exists is asked with the name the operating system sees.
  const bool exists = platform::FileExists(file);
  const std::string name = GbkToUtf8(isFile ? file : std::string(":memory:"));
  if (name.empty()) return false;
  // A failed open keeps its connection, which holds the library's error, until Close.
  if (isFile && createIfMissing == 1 && !exists) {
    if (OpenSqliteConnection(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, connection_) !=
        SQLITE_OK)
      return false;
    connection_.Close();  // the pass only makes the empty file
  }
  if (OpenSqliteConnection(name, SQLITE_OPEN_READWRITE, connection_) != SQLITE_OK) return false;
  // This SQLite build has no encryption: the key calls are left out for the empty key
  // (the only one the program uses), and a non-empty key cannot be applied.
  if (!exists) return key.empty() || Rekey(key);
  if (!key.empty()) return false;
  return Execute("select name as title from sqlite_master where type='table'");
}

void SqliteDatabase::Close() {
  if (!connection_.Held()) return;
  connection_.Close();
  connection_.Reset();
  keptError_.reset();
}

bool SqliteDatabase::Rekey(const std::string& key) {
  // No encryption in this build: only the empty key can be "applied".
  return connection_.Get() && key.empty();
}

std::string SqliteDatabase::ErrorText() const {
  sqlite3* handle = connection_.Get();
  const char* p = handle ? sqlite3_errmsg(handle) : nullptr;
  if (!p) return platform::Gbk("获取信息失败！");
  std::string t = Utf8ToGbk(p);
  return t == "not an error" ? std::string() : t;
}

int SqliteDatabase::ErrorCode() const { return sqlite3_errcode(connection_.Get()); }

std::string SqliteDatabase::LibraryVersion() const { return sqlite3_libversion(); }

bool SqliteDatabase::SetBusyTimeout(int milliseconds) {
  sqlite3* handle = connection_.Get();
  return handle && sqlite3_busy_timeout(handle, milliseconds) == SQLITE_OK;
}

bool SqliteDatabase::Execute(const std::string& statement) {
  keptError_.reset();
  sqlite3* handle = connection_.Get();
  if (!handle) return false;
  const std::string sql = GbkToUtf8(statement);
  if (sql.empty()) return false;
  char* error = nullptr;
  const int r = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error);
  keptError_.reset(error);
  return r == SQLITE_OK;
}

bool SqliteDatabase::ExecuteSingle(const std::string& statement) {
  keptError_.reset();
  sqlite3* handle = connection_.Get();
  if (!handle) return false;
  const std::string sql = GbkToUtf8(statement);
  SqliteStatement prepared;
  const char* rest = nullptr;
  if (PrepareStatement(handle, sql, prepared, &rest) != SQLITE_OK) return false;
  if (!OnlyBlanksAndSemicolons(rest)) return false;
  if (!prepared.Get()) return true;  // blanks and comments only: nothing to run
  int r;
  while ((r = sqlite3_step(prepared.Get())) == SQLITE_ROW) {
  }
  return r == SQLITE_DONE;
}

}  // namespace db
