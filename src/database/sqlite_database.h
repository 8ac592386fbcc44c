// A connection to one SQLite file. Copies share the connection; Close through any of them
// ends it for all, and the cursors attached to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/handles.h"

namespace db {

// One column for CreateTable and AddColumn.
struct FieldDefinition {
  std::string Name;
  // 0/1 Integer, 2 Double, 3 VarChar(Length), 4 Blob, 6 BigInt, 7 Float, 8 Bit, 9 DateTime,
  // 10 Text; any other code writes no type.
  std::int32_t TypeCode = 0;
  std::string DefaultText;  // SQL text, quotes included for a text; empty: no default
  std::int32_t Length = 0;  // of a VarChar; 0 stands for 50
  std::int32_t Flags = 0;   // 1 primary key, 2 auto-increment, 4 not null
};

class SqliteDatabase {
 public:
  SqliteDatabase() = default;
  // A copy shares the connection but not the error text of the last statement.
  SqliteDatabase(const SqliteDatabase& other);
  SqliteDatabase& operator=(const SqliteDatabase& other);
  SqliteDatabase(SqliteDatabase&&) noexcept = default;
  SqliteDatabase& operator=(SqliteDatabase&&) noexcept = default;
  ~SqliteDatabase() = default;

  void Destroy();
  SqliteDatabase Clone() const;

  // Null when no connection is held or it was closed.
  sqlite3* GetHandle() const;
  // Takes over the open connection `handle` from whichever object holds it; a handle that
  // no object holds open leaves this one without a connection.
  bool SetHandle(sqlite3* handle);
  const SqliteConnection& Connection() const { return connection_; }
  void ShareConnection(const SqliteConnection& connection);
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
  // Runs every statement of the text, as a script.
  bool Execute(const std::string& statement);
  // Runs the one statement of the text. Anything but blanks and ";" after it refuses the
  // whole text: false, and nothing runs.
  bool ExecuteSingle(const std::string& statement);

  // Schema, transaction and catalogue statements. Names, bodies and conditions go into the
  // statements as they stand; each statement's result is ExecuteSingle's.
  std::string ColumnTypeName(const FieldDefinition& definition) const;
  std::string ColumnConstraints(const FieldDefinition& definition) const;
  bool CreateTable(const std::string& table, const std::vector<FieldDefinition>& definitions);
  bool DropTable(const std::string& table);
  bool ClearTable(const std::string& table);
  bool RenameTable(const std::string& table, const std::string& newName);
  bool TableExists(const std::string& table);
  bool AddColumn(const std::string& table, const FieldDefinition& definition);
  bool CreateIndex(const std::string& table, const std::string& columns,
                   const std::string& indexName);
  bool DropIndex(const std::string& indexName);
  bool CreateView(const std::string& viewName, const std::string& select, int temporary = 0);
  bool DropView(const std::string& viewName);
  // event: 0 INSERT, 1 DELETE, 2 UPDATE, 3 UPDATE OF columns; timing: 1 BEFORE, 2 AFTER.
  bool CreateTrigger(const std::string& table, const std::string& triggerName,
                     const std::string& body, int event, const std::string& columns = {},
                     int timing = 0, int temporary = 0);
  bool DropTrigger(const std::string& triggerName);
  // Every table name followed by ","; all = 1 lists SQLite's own tables too.
  std::string ListTables(int all = 0);
  std::string TableSql(const std::string& table);
  std::string IndexSql(const std::string& table, const std::string& indexName);
  std::string ViewSql(const std::string& viewName);
  std::string TriggerSql(const std::string& table, const std::string& triggerName);
  bool BeginTransaction();
  bool Commit();
  bool Rollback();
  // True when a connection was there to interrupt.
  bool Interrupt();
  bool Vacuum();
  int Changes() const;
  bool AttachDatabase(const std::string& file, const std::string& alias);
  bool DetachDatabase(const std::string& alias);

 private:
  // The "sql" column of the first row of a catalogue query, read on a cursor of its own.
  std::string CatalogueSql(const std::string& query);
  struct ErrorTextFree {
    void operator()(char* text) const;
  };
  SqliteConnection connection_;
  // From sqlite3_exec; released by Close and the next statement.
  std::unique_ptr<char, ErrorTextFree> keptError_;
};

}  // namespace db
