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
  void Close();

  XlsSheet& Sheet() { return sheet_; }

 private:
  XlsSheet sheet_;
};

}  // namespace db
