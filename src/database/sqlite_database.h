// A connection to one SQLite file. Copies share the handle; only Close ends it.
#pragma once

#include <string>

struct sqlite3;

namespace db {

class SqliteDatabase {
 public:
  void Destroy();
  SqliteDatabase Clone() const;

  sqlite3* GetHandle() const;
  bool SetHandle(sqlite3* handle);
  bool IsUsable() const;
  // Opens `file` (or ":memory:" when isFile is false). A missing file is created first
  // when createIfMissing is 1. An existing file is probed by reading its schema.
  bool Open(const std::string& file, bool isFile, const std::string& key = {},
            int createIfMissing = 0);
  void Close();
  bool Rekey(const std::string& key);
  std::string ErrorText() const;
  int ErrorCode() const;
  std::string LibraryVersion() const;
  bool SetBusyTimeout(int milliseconds);
  bool Execute(const std::string& statement);

 private:
  sqlite3* handle_ = nullptr;
  char* keptError_ = nullptr;  // from sqlite3_exec; released by Close and the next Execute
};

}  // namespace db
