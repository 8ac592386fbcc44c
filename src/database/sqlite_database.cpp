#include "database/sqlite_database.h"

#include <sqlite3.h>

#include <unordered_set>

#include "database/conversion.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace db {
namespace {

// Addresses of connections this layer has closed and the library may have freed; an
// address leaves the set when an open hands it out again.
std::unordered_set<sqlite3*>& ClosedHandles() {
  static std::unordered_set<sqlite3*> handles;
  return handles;
}

int OpenConnection(const std::string& name, sqlite3** handle, int flags) {
  const int r = sqlite3_open_v2(name.c_str(), handle, flags, nullptr);
  ClosedHandles().erase(*handle);
  return r;
}

}  // namespace

sqlite3* LiveHandle(sqlite3* handle) {
  return handle && !ClosedHandles().count(handle) ? handle : nullptr;
}

void SqliteDatabase::Destroy() {}

SqliteDatabase SqliteDatabase::Clone() const {
  SqliteDatabase copy;
  copy.handle_ = handle_;
  return copy;
}

sqlite3* SqliteDatabase::GetHandle() const { return handle_; }

bool SqliteDatabase::SetHandle(sqlite3* handle) {
  handle_ = handle;
  return sqlite3_errcode(LiveHandle(handle)) != SQLITE_NOMEM;
}

bool SqliteDatabase::IsUsable() const {
  return sqlite3_errcode(LiveHandle(handle_)) != SQLITE_NOMEM;
}

bool SqliteDatabase::Open(const std::string& file, bool isFile, const std::string& key,
                          int createIfMissing) {
  // Whether the file exists is asked with the name the operating system sees.
  const bool exists = platform::FileExists(file);
  const std::string name = GbkToUtf8(isFile ? file : std::string(":memory:"));
  if (name.empty()) return false;
  if (isFile && createIfMissing == 1 && !exists) {
    sqlite3* created = nullptr;
    int r = OpenConnection(name, &created, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_close_v2(created);
    if (created) ClosedHandles().insert(created);
    if (r != SQLITE_OK) return false;
  }
  int r = OpenConnection(name, &handle_, SQLITE_OPEN_READWRITE);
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
  // is finalized, instead of leaving the connection open for good. A copy may have closed
  // the connection already.
  if (LiveHandle(handle_)) {
    sqlite3_close_v2(handle_);
    ClosedHandles().insert(handle_);
  }
  sqlite3_free(keptError_);
  handle_ = nullptr;
  keptError_ = nullptr;
}

bool SqliteDatabase::Rekey(const std::string& key) {
  // No encryption in this build: only the empty key can be "applied".
  return LiveHandle(handle_) && key.empty();
}

std::string SqliteDatabase::ErrorText() const {
  const char* p = LiveHandle(handle_) ? sqlite3_errmsg(handle_) : nullptr;
  if (!p) return platform::Gbk("获取信息失败！");
  std::string t = Utf8ToGbk(p);
  return t == "not an error" ? std::string() : t;
}

int SqliteDatabase::ErrorCode() const { return sqlite3_errcode(LiveHandle(handle_)); }

std::string SqliteDatabase::LibraryVersion() const { return sqlite3_libversion(); }

bool SqliteDatabase::SetBusyTimeout(int milliseconds) {
  return LiveHandle(handle_) && sqlite3_busy_timeout(handle_, milliseconds) == SQLITE_OK;
}

bool SqliteDatabase::Execute(const std::string& statement) {
  sqlite3_free(keptError_);
  keptError_ = nullptr;
  if (!LiveHandle(handle_)) return false;
  const std::string sql = GbkToUtf8(statement);
  if (sql.empty()) return false;
  return sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &keptError_) == SQLITE_OK;
}

}  // namespace db
