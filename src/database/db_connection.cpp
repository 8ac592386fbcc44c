/*
 * Implements the connection facade: nearly every method forwards to SelectedBackend(), so the
 * DbKind set by the latest Open decides which connector serves the call. Export is the one method
 * with logic of its own. It runs a query on the shared cursor through a DbRecordset and builds a
 * SheetTable of a header row plus data rows. It writes text lines as it goes and hands the table
 * to the XlsSheet for ".xls". DispatchPendingMessages runs once per cell, which is why the
 * process-wide exportRunning flag refuses a nested export.
 */
#include "database/db_connection.h"

#include <vector>

#include "database/backend.h"
#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/dispatch.h"
#include "database/handles.h"
#include "database/xls_sheet.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace db {
namespace {

// Every connection exports through the one shared cursor, so one export at a time in the
// whole process: a window handler run inside an export cannot start another.
bool exportRunning = false;

// Clears the flag on every return from Export, early ones included; copying is deleted so that one
// flag set is cleared exactly once.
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
  // Set before the call so that SelectedBackend already picks the new kind's connector; it stays
  // set even when the open fails.
  DbKind = kind;
  const std::string cs = charset.empty() ? std::string("GBK") : charset;
  return SelectedBackend().Open(host, user, password, database, cs);
}

bool DbConnection::Execute(const std::string& statement) {
  return SelectedBackend().Execute(statement);
}

int DbConnection::Changes() { return SelectedBackend().Changes(); }

void DbConnection::Close() { SelectedBackend().Close(); }

bool DbConnection::CreateTable(const std::string& table) {
  return SelectedBackend().CreateTable(table);
}

bool DbConnection::AddColumn(const std::string& table, const std::string& column,
                             const std::string&, int) {
  // Every added column is a short text, whatever the caller asked for.
  return SelectedBackend().AddColumn(table, column);
}

bool DbConnection::Export(const std::string& sql, const std::string& file,
                          const std::string& separator) {
  const std::string ext = FileExtension(file);
  const bool csv = ext == ".csv";
  const bool txt = ext == ".txt";
  const bool xls = ext == ".xls";
  if (!csv && !txt && !xls) return false;
  // Checked before the guard exists, so a nested call from a dispatched message returns false
  // without touching the outer export's cursor.
  if (exportRunning || (xls && sheet_.IsSaving())) return false;
  ExportGuard guard;

  std::string joint = separator;
  // A ".csv" always joins with " , " and ignores the separator. Example: separator ";" joins
  // "a.txt" with ";" but "a.csv" with " , ".
  if (csv || joint.empty()) joint = " , ";
  // A ".txt" row is followed by a blank line (two CRLFs), a ".csv" row by one CRLF.
  const char* lineEnd = csv ? "\r\n" : "\r\n\r\n";
  OutputFile output;
  // Only the text formats open a file, and they open it before the query runs, so it is opened
  // even when no rows follow.
  if (csv || txt) output = OutputFile::Truncate(platform::NativePath(file));

  DbRecordset recordset;
  recordset.Query(sql, 1);
  const int rowCount = recordset.RowCount();
  const int columnCount = recordset.ColumnCount();
  // Zero rows, or a failed query that reports 0 or less, ends the export as a failure; for ".xls"
  // no sheet is written.
  if (rowCount < 1) {
    output.Close();
    return false;
  }

  SheetTable table;
  // Row 0 holds the column names, so 3 result rows need 4 sheet rows.
  table.Rows.resize(static_cast<std::size_t>(rowCount) + 1);
  table.Rows[0].Cells.resize(static_cast<std::size_t>(columnCount));
  std::vector<std::string> names;
  for (int k = 0; k < columnCount; ++k) {
    names.push_back(recordset.ColumnName(k));
    table.Rows[0].Cells[static_cast<std::size_t>(k)] = names.back();
    DispatchPendingMessages();
  }

  // A text file counts as written only when every line and the close went through.
  bool written = output.IsOpen();
  // The cursor is stepped from First with one Next per row, rowCount times in all; neither return
  // value is checked.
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
      // The write happens before the AND, so every later line is still attempted after a failed
      // write while the result stays false.
      written = output.Write(line.data(), line.size()) && written;
    }
    recordset.Next();
  }
  recordset.Close();

  // For ".xls" only the sheet export decides the result; the text flag plays no part.
  if (xls) return sheet_.ExportTable(table, file);
  // Close is evaluated first, so the file is closed even after a failed write.
  return output.Close() && written;
}

bool DbConnection::Commit() { return SelectedBackend().Commit(); }

bool DbConnection::Rollback() { return SelectedBackend().Rollback(); }

bool DbConnection::BeginTransaction() { return SelectedBackend().BeginTransaction(); }

std::string DbConnection::ErrorText() { return SelectedBackend().ErrorText(); }

std::string DbConnection::VersionText() { return SelectedBackend().VersionText(); }

bool DbConnection::Vacuum() { return SelectedBackend().Vacuum(); }

bool DbConnection::ClearTable(const std::string& table) {
  return SelectedBackend().ClearTable(table);
}

bool DbConnection::DropTable(const std::string& table) {
  return SelectedBackend().DropTable(table);
}

// Example: "x.tar.gz" gives ".gz"; "dir.v1\file" gives "" because the backslash clears the dot;
// "a.b c" gives "" because of the blank.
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
  // Copies from the dot up to the first zero byte.
  return dot == std::string::npos ? std::string() : TextFromPointer(path.c_str() + dot);
}

std::string TextFromPointer(const char* address) { return address ? std::string(address) : ""; }

}  // namespace db
