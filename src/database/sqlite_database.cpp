#include "database/sqlite_database.h"

#include <sqlite3.h>

#include "database/conversion.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace db {

void SqliteDatabase::Destroy() {}

SqliteDatabase SqliteDatabase::Clone() const {
  SqliteDatabase copy;
  copy.handle_ = handle_;
  return copy;
}

sqlite3* SqliteDatabase::GetHandle() const { return handle_; }

bool SqliteDatabase::SetHandle(sqlite3* handle) {
  handle_ = handle;
  return sqlite3_errcode(handle) != SQLITE_NOMEM;
}

bool SqliteDatabase::IsUsable() const { return sqlite3_errcode(handle_) != SQLITE_NOMEM; }

bool SqliteDatabase::Open(const std::string& file, bool isFile, const std::string& key,
                          int createIfMissing) {
  // Whether the file exists is asked with the name the operating system sees.
  const bool exists = platform::FileExists(file);
  const std::string name = GbkToUtf8(isFile ? file : std::string(":memory:"));
  if (name.empty()) return false;
  if (isFile && createIfMissing == 1 && !exists) {
    sqlite3* created = nullptr;
    int r = sqlite3_open_v2(name.c_str(), &created, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr);
    sqlite3_close_v2(created);
    if (r != SQLITE_OK) return false;
  }
  int r = sqlite3_open_v2(name.c_str(), &handle_, SQLITE_OPEN_READWRITE, nullptr);
  if (r != SQLITE_OK) return false;
  // This SQLite build has no encryption: the key calls are left out for the empty key
  // (the only one the program uses), and a non-empty key cannot be applied.
  if (!exists) return key.empty() || Rekey(key);
  if (!key.empty()) return false;
  return Execute("select name as title from sqlite_master where type='table'");
}

void SqliteDatabase::Close() {
  if (!handle_) return;
  // A close while a statement is pending is deferred by the library until that statement
  // is finalized, instead of leaving the connection open for good.
  sqlite3_close_v2(handle_);
  sqlite3_free(keptError_);
  handle_ = nullptr;
  keptError_ = nullptr;
}

bool SqliteDatabase::Rekey(const std::string& key) {
  // No encryption in this build: only the empty key can be "applied".
  return handle_ && key.empty();
}

std::string SqliteDatabase::ErrorText() const {
  const char* p = handle_ ? sqlite3_errmsg(handle_) : nullptr;
  if (!p) return platform::Gbk("获取信息失败！");
  std::string t = Utf8ToGbk(p);
  return t == "not an error" ? std::string() : t;
}

int SqliteDatabase::ErrorCode() const { return sqlite3_errcode(handle_); }

std::string SqliteDatabase::LibraryVersion() const { return sqlite3_libversion(); }

bool SqliteDatabase::SetBusyTimeout(int milliseconds) {
  return handle_ && sqlite3_busy_timeout(handle_, milliseconds) == SQLITE_OK;
}

bool SqliteDatabase::Execute(const std::string& statement) {
  sqlite3_free(keptError_);
  keptError_ = nullptr;
  if (!handle_) return false;
  const std::string sql = GbkToUtf8(statement);
  if (sql.empty()) return false;
  return sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &keptError_) == SQLITE_OK;
}

}  // namespace db
