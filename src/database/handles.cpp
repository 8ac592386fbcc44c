/*
 * Implements the releasers the shared handle types call, plus helpers that open and prepare SQLite
 * handles, drain pending MySQL result sets and write files. Each opener puts the fresh library
 * pointer straight into a holder, so failure paths release it through that holder too.
 */
#include "database/handles.h"

#include <fcntl.h>
#include <mysql.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace db {

void CloseSqliteConnection(sqlite3* connection) {
  // A close while a statement is pending is deferred by the library until that statement is
  // finalized, instead of leaving the connection open for good.
  sqlite3_close_v2(connection);
}

void FinalizeSqliteStatement(sqlite3_stmt* statement) { sqlite3_finalize(statement); }

void CloseMysqlConnection(st_mysql* connection) { mysql_close(connection); }

void FreeMysqlResult(st_mysql_res* result) { mysql_free_result(result); }

int OpenSqliteConnection(const std::string& utf8Name, int flags, SqliteConnection& connection) {
  sqlite3* handle = nullptr;
  const int r = sqlite3_open_v2(utf8Name.c_str(), &handle, flags, nullptr);
  // Wrapped even when the open fails, so the caller can read the library's error from it; a null
  // handle leaves the holder empty.
  connection = SqliteConnection(handle);
  return r;
}

int PrepareStatement(sqlite3* connection, const std::string& utf8, SqliteStatement& statement,
                     const char** rest) {
  // Cleared first, so every early return leaves no statement and no rest.
  statement = SqliteStatement();
  if (rest) *rest = nullptr;
  if (!connection || utf8.empty()) return SQLITE_MISUSE;
  sqlite3_stmt* prepared = nullptr;
  const int r =
      sqlite3_prepare_v2(connection, utf8.c_str(), static_cast<int>(utf8.size()), &prepared, rest);
  // A text of blanks or comments prepares to a null statement with SQLITE_OK, and the holder then
  // takes nothing.
  statement = SqliteStatement(prepared);
  if (r != SQLITE_OK) statement = SqliteStatement();
  return r;
}

bool OnlyBlanksAndSemicolons(const char* text) {
  // A null pointer counts as blank; for example " ; " gives true and "; x" gives false.
  for (const char* p = text; p && *p; ++p) {
    if (*p != ' ' && *p != ';' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '\f' &&
        *p != '\v')
      return false;
  }
  return true;
}

MysqlResult StoreResult(MYSQL* connection) {
  return connection ? MysqlResult(mysql_store_result(connection)) : MysqlResult();
}

bool ReadAwayFurtherResults(MYSQL* connection) {
  while (mysql_more_results(connection)) {
    const int next = mysql_next_result(connection);
    if (next < 0) return true;
    if (next > 0) return false;
    // The temporary holder frees the fetched set at the end of this line; no set where columns
    // were due counts as a failure.
    if (!StoreResult(connection).Get() && mysql_field_count(connection) != 0) return false;
  }
  return true;
}

OutputFile OutputFile::Truncate(const std::string& path) {
  OutputFile output;
  output.file_.reset(std::fopen(path.c_str(), "w+b"));
  return output;
}

OutputFile OutputFile::Replace(const std::string& path) {
  OutputFile output;
  struct stat st {};
  // O_EXCL makes the open fail when a file reappears between the unlink and the open.
  int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  if (lstat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
      if (unlink(path.c_str()) != 0) return output;
    } else {
      // A device or pipe of that name is written as it is, never deleted.
      flags = O_WRONLY | O_CLOEXEC;
    }
  } else if (errno != ENOENT) {
    return output;
  }
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return output;
  output.file_.reset(fdopen(fd, "wb"));
  if (!output.file_) close(fd);
  return output;
}

bool OutputFile::Write(const void* bytes, std::size_t size) {
  return file_ && std::fwrite(bytes, 1, size, file_.get()) == size;
}

bool OutputFile::Close() {
  // Released first, so the unique_ptr's deleter never closes the same FILE a second time.
  std::FILE* file = file_.release();
  return file && std::fclose(file) == 0;
}

void OutputFile::Closer::operator()(std::FILE* file) const { std::fclose(file); }

}  // namespace db
