#include "database/db_connection.h"

#include <cstdio>
#include <vector>

#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/dispatch.h"
#include "database/mysql_database.h"
#include "database/sqlite_database.h"
#include "database/xls_sheet.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace db {
namespace {

bool UsesSqlite() { return DbKind == DbKindSqlite && SharedSqliteDatabase; }
bool UsesMysql() { return DbKind == DbKindMysql && SharedMysqlDatabase; }

// Every connection exports through the one shared cursor, so one export at a time in the
// whole process: a window handler run inside an export cannot start another.
bool exportRunning = false;

class ExportGuard {
 public:
  ExportGuard() { exportRunning = true; }
  ~ExportGuard() { exportRunning = false; }
  ExportGuard(const ExportGuard&) = delete;
  ExportGuard& operator=(const ExportGuard&) = delete;
};

}  // namespace

DbConnection::DbConnection() { sheet_.Init(); }

void DbConnection::Destroy() { sheet_.Destroy(); }

DbConnection DbConnection::Clone() const {
  DbConnection copy;
  copy.sheet_ = sheet_.Clone();
  return copy;
}

bool DbConnection::Open(const std::string& host, const std::string& user,
                        const std::string& password, const std::string& database,
                        const std::string& charset, int kind) {
  DbKind = kind;
  const std::string cs = charset.empty() ? std::string("GBK") : charset;
  if (kind == DbKindMysql && SharedMysqlDatabase) {
    SharedMysqlDatabase->Close();
    return SharedMysqlDatabase->Connect(host, database, user, password, 3306, cs);
  }
  if (kind == DbKindSqlite && SharedSqliteDatabase) {
    SharedSqliteDatabase->Close();
    return SharedSqliteDatabase->Open(database, true, password, 1);
  }
  return false;
}

bool DbConnection::Execute(const std::string& statement) {
  if (DbKind == DbKindSqlite && SharedSqliteDatabase)
    return SharedSqliteDatabase->Execute(statement);
  if (DbKind == DbKindMysql && SharedMysqlDatabase) return SharedMysqlDatabase->Execute(statement);
  return false;
}

int DbConnection::Changes() {
  if (UsesSqlite()) return SharedSqliteDatabase->Changes();
  if (UsesMysql()) return SharedMysqlDatabase->Changes();
  return 0;
}

void DbConnection::Close() {
  if (DbKind == DbKindSqlite && SharedSqliteDatabase) SharedSqliteDatabase->Close();
  if (DbKind == DbKindMysql && SharedMysqlDatabase) SharedMysqlDatabase->Close();
}

bool DbConnection::CreateTable(const std::string& table) {
  if (UsesSqlite())
    return SharedSqliteDatabase->Execute("CREATE TABLE " + table + " ( id INTEGER PRIMARY KEY )");
  if (UsesMysql())
    return SharedMysqlDatabase->Execute(
        "CREATE TABLE `" + table +
        "` (`id` bigint( 20 ) NOT NULL AUTO_INCREMENT  , PRIMARY KEY ( `id` )) ENGINE = InnoDB;");
  return false;
}

bool DbConnection::AddColumn(const std::string& table, const std::string& column,
                             const std::string&, int) {
  // Every added column is a short text, whatever the caller asked for.
  if (UsesSqlite())
    return SharedSqliteDatabase->Execute("alter table " + table + " add " + column + " TEXT(50)");
  if (UsesMysql())
    return SharedMysqlDatabase->Execute("alter table " + table + " add " + column + " varchar(50)");
  return false;
}

bool DbConnection::Export(const std::string& sql, const std::string& file,
                          const std::string& separator) {
  const std::string ext = FileExtension(file);
  const bool csv = ext == ".csv";
  const bool txt = ext == ".txt";
  const bool xls = ext == ".xls";
  if (!csv && !txt && !xls) return false;
  if (exportRunning || (xls && sheet_.IsSaving())) return false;
  ExportGuard guard;

  std::string joint = separator;
  if (csv || joint.empty()) joint = " , ";
  const char* lineEnd = csv ? "\r\n" : "\r\n\r\n";
  std::FILE* output = nullptr;
  if (csv || txt) output = std::fopen(platform::NativePath(file).c_str(), "w+b");

  DbRecordset recordset;
  recordset.Query(sql, 1);
  const int rowCount = recordset.RowCount();
  const int columnCount = recordset.ColumnCount();
  if (rowCount < 1) {
    if (output) std::fclose(output);
    return false;
  }

  SheetTable table;
  table.Rows.resize(static_cast<std::size_t>(rowCount) + 1);
  table.Rows[0].Cells.resize(static_cast<std::size_t>(columnCount));
  std::vector<std::string> names;
  for (int k = 0; k < columnCount; ++k) {
    names.push_back(recordset.ColumnName(k));
    table.Rows[0].Cells[static_cast<std::size_t>(k)] = names.back();
    DispatchPendingMessages();
  }

  // A text file counts as written only when every line and the close went through.
  bool written = output != nullptr;
  recordset.First();
  for (int j = 1; j <= rowCount; ++j) {
    SheetRow& row = table.Rows[static_cast<std::size_t>(j)];
    row.Cells.assign(static_cast<std::size_t>(columnCount), std::string());
    std::string line;
    for (int k = 0; k < columnCount; ++k) {
      std::string value;
      recordset.ReadText(names[static_cast<std::size_t>(k)], value);
      if (csv || txt) {
        line += value;
        if (k + 1 < columnCount) line += joint;
      }
      row.Cells[static_cast<std::size_t>(k)] = std::move(value);
      DispatchPendingMessages();
    }
    if (csv || txt) {
      line += lineEnd;
      written =
          output && std::fwrite(line.data(), 1, line.size(), output) == line.size() && written;
    }
    recordset.Next();
  }
  recordset.Close();

  if (xls) return sheet_.ExportTable(table, file);
  if (output) written = std::fclose(output) == 0 && written;
  return written;
}

bool DbConnection::Commit() {
  if (UsesSqlite()) return SharedSqliteDatabase->Commit();
  if (UsesMysql()) return SharedMysqlDatabase->Commit();
  return false;
}

bool DbConnection::Rollback() {
  if (UsesSqlite()) return SharedSqliteDatabase->Rollback();
  if (UsesMysql()) return SharedMysqlDatabase->Rollback();
  return false;
}

bool DbConnection::BeginTransaction() {
  if (UsesSqlite()) return SharedSqliteDatabase->BeginTransaction();
  if (UsesMysql()) return SharedMysqlDatabase->BeginTransaction();
  return false;
}

std::string DbConnection::ErrorText() {
  if (UsesSqlite()) return SharedSqliteDatabase->ErrorText();
  if (UsesMysql()) return SharedMysqlDatabase->ErrorText();
  return {};
}

std::string DbConnection::VersionText() {
  if (UsesSqlite()) return SharedSqliteDatabase->LibraryVersion();
  // The client library's version, not the server's.
  if (UsesMysql()) return SharedMysqlDatabase->VersionText(1);
  return {};
}

bool DbConnection::Vacuum() {
  if (UsesSqlite()) return SharedSqliteDatabase->Vacuum();
  // MySQL has nothing to compact here.
  return UsesMysql();
}

bool DbConnection::ClearTable(const std::string& table) {
  if (UsesSqlite()) return SharedSqliteDatabase->ClearTable(table);
  if (UsesMysql()) return SharedMysqlDatabase->ClearTable(table);
  return false;
}

bool DbConnection::DropTable(const std::string& table) {
  if (UsesSqlite()) return SharedSqliteDatabase->DropTable(table);
  if (UsesMysql()) return SharedMysqlDatabase->DropTable(table);
  return false;
}

std::string FileExtension(const std::string& path) {
  // Walked by GBK characters, so a trail byte 0x5C is never taken for a separator.
  std::size_t dot = std::string::npos;
  for (std::size_t i = 0; i < path.size();) {
    const char c = path[i];
    if (c == '/' || c == '\\' || c == ' ')
      dot = std::string::npos;
    else if (c == '.')
      dot = i;
    i += platform::GbkCharLength(path, i);
  }
  return dot == std::string::npos ? std::string() : TextFromPointer(path.c_str() + dot);
}

std::string TextFromPointer(const char* address) { return address ? std::string(address) : ""; }

}  // namespace db
