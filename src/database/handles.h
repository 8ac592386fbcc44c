// Owners of the library handles of the database layer: SQLite connections and statements,
// MySQL connections and results, and output files.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;
struct st_mysql;
struct st_mysql_res;

namespace db {

// A library handle shared by every object that holds it (copies of a connection, the cursors
// attached to it, copies of a cursor). Close ends the handle for all holders at once: from
// then on every holder sees no handle, whatever the library hands out next at that address.
// When no holder is left the handle is released, unless a Close did so before.
template <typename T, void (*Release)(T*)>
class SharedHandle {
 public:
  SharedHandle() = default;
  explicit SharedHandle(T* handle) {
    if (!handle) return;
    owner_ = std::make_shared<Owner>(handle);
    Live()[handle] = owner_;
  }

  // The holder of `handle` while it is open, or no holder.
  static SharedHandle Find(const T* handle) {
    SharedHandle found;
    const auto it = Live().find(handle);
    if (handle && it != Live().end()) found.owner_ = it->second.lock();
    return found;
  }

  // The handle, null when none is held or it was closed through any holder.
  T* Get() const { return owner_ ? owner_->handle : nullptr; }
  // Whether this holder took a handle at all (closed or not).
  bool Held() const { return owner_ != nullptr; }
  bool SameAs(const SharedHandle& other) const { return owner_ == other.owner_; }
  // Ends the handle for every holder.
  void Close() {
    if (owner_) owner_->End();
  }
  // Only this holder lets go; the others keep the handle.
  void Reset() { owner_.reset(); }

 private:
  struct Owner {
    explicit Owner(T* h) : handle(h) {}
    ~Owner() { End(); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    void End() {
      if (!handle) return;
      T* ending = handle;
      handle = nullptr;
      Live().erase(ending);
      Release(ending);
    }
    T* handle;
  };
  // The open handles and their owners; never destroyed, so holders that outlive the other
  // static objects can still end their handles.
  static std::unordered_map<const T*, std::weak_ptr<Owner>>& Live() {
    static auto* live = new std::unordered_map<const T*, std::weak_ptr<Owner>>();
    return *live;
  }

  std::shared_ptr<Owner> owner_;
};

void CloseSqliteConnection(sqlite3* connection);
void FinalizeSqliteStatement(sqlite3_stmt* statement);
void CloseMysqlConnection(st_mysql* connection);
void FreeMysqlResult(st_mysql_res* result);

using SqliteConnection = SharedHandle<sqlite3, CloseSqliteConnection>;
using SqliteStatement = SharedHandle<sqlite3_stmt, FinalizeSqliteStatement>;
using MysqlConnection = SharedHandle<st_mysql, CloseMysqlConnection>;
using MysqlResult = SharedHandle<st_mysql_res, FreeMysqlResult>;

// Opens a SQLite connection with sqlite3_open_v2; the connection is held even when the open
// fails (the library keeps its error there). The library's result code is the result.
int OpenSqliteConnection(const std::string& utf8Name, int flags, SqliteConnection& connection);

// Prepares the first statement of `utf8` (the length counts its terminating zero). `rest`
// receives whatever follows that statement. No statement is held when the result is not
// SQLITE_OK, nor for a text of blanks and comments only.
int PrepareStatement(sqlite3* connection, const std::string& utf8, SqliteStatement& statement,
                     const char** rest = nullptr);

// Whether `text` (up to its zero byte) holds nothing but blanks and ";".
bool OnlyBlanksAndSemicolons(const char* text);

// mysql_store_result as a held result; none when the statement yields no result set.
MysqlResult StoreResult(st_mysql* connection);

// Reads and frees the result sets that follow the current one, when the server announced
// any (a procedure call yields several and a closing status). Left unread, they make every
// later command on the connection fail with "Commands out of sync"; asked for when none
// follows, the client resets the connection's affected-row count. False when one failed.
bool ReadAwayFurtherResults(st_mysql* connection);

// A file written by one operation and closed by it (or, failing that, by its owner).
class OutputFile {
 public:
  // Opens the file for writing, truncated to nothing when it exists.
  static OutputFile Truncate(const std::string& path);
  // Deletes the file of that name (a link itself, not what it names) and creates a new one,
  // refusing when another appears in between. A device or pipe of that name is opened as it
  // is.
  static OutputFile Replace(const std::string& path);

  bool IsOpen() const { return file_ != nullptr; }
  bool Write(const void* bytes, std::size_t size);
  // True when the file was open and every buffered byte reached it.
  bool Close();

 private:
  struct Closer {
    void operator()(std::FILE* file) const;
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace db
