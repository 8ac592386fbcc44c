// The connection facade: one interface over the SQLite and MySQL connections, chosen by
// DbKind. It has no state of its own besides its Excel sheet.
#pragma once

#include <string>

#include "database/xls_sheet.h"

namespace db {

class DbConnection {
 public:
  DbConnection();
  void Destroy();
  DbConnection Clone() const;

  // Sets DbKind := kind, closes the back-end's connection and opens the new one.
  // For SQLite `database` is the file name and `password` the key.
  bool Open(const std::string& host, const std::string& user, const std::string& password,
            const std::string& database, const std::string& charset, int kind);
  bool Open(const std::string& database, int kind) { return Open({}, {}, {}, database, {}, kind); }
  bool Execute(const std::string& statement);
  // The rows that the last INSERT, UPDATE or DELETE on the connection touched (MySQL: the
  // rows it changed); 0 without a connection. A statement that ran and found no row to
  // change leaves 0 here.
  int Changes();
  void Close();
  // "CREATE TABLE <table> ( id INTEGER PRIMARY KEY )" (MySQL: an InnoDB table with an
  // auto-increment `id`); the name goes in unchanged.
  bool CreateTable(const std::string& table);
  // Adds a column of type TEXT(50) (MySQL: varchar(50)), whatever type and size are passed.
  bool AddColumn(const std::string& table, const std::string& column, const std::string& type = {},
                 int size = 0);
  // Runs `sql` on the shared cursor and writes its rows to `file`, which must end in ".txt",
  // ".csv" or ".xls" (exactly so). Text files get one line per row without a header, values
  // joined by `separator` (".txt"; " , " when empty) or " , " (".csv"); a sheet gets the
  // column names in its first row. False when nothing could be exported or a write failed.
  bool Export(const std::string& sql, const std::string& file, const std::string& separator = {});
  bool Commit();
  bool Rollback();
  bool BeginTransaction();
  std::string ErrorText();
  std::string VersionText();
  bool Vacuum();
  bool ClearTable(const std::string& table);
  bool DropTable(const std::string& table);

  XlsSheet& Sheet() { return sheet_; }

 private:
  XlsSheet sheet_;
};

// The extension of the path's file name, dot included ("" when it has none): from the last
// "." after the last separator, unless a blank follows that dot.
std::string FileExtension(const std::string& path);
// A copy of the zero-terminated text at `address` ("" for a null address).
std::string TextFromPointer(const char* address);

}  // namespace db
