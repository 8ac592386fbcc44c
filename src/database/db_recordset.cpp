/*
 * Implements the recordset facade by forwarding each call to SelectedBackend(). A DbRecordset
 * holds no state, so Clone returns a fresh object and Destroy has nothing to release.
 */
#include "database/db_recordset.h"

#include "database/backend.h"

namespace db {

void DbRecordset::Destroy() {}

DbRecordset DbRecordset::Clone() const { return DbRecordset(); }

// The connection argument is not used; DbKind alone decides which cursor attaches.
bool DbRecordset::Attach(const DbConnection&) { return SelectedBackend().Attach(); }

bool DbRecordset::Query(const std::string& text, int mode) {
  return SelectedBackend().Query(text, mode);
}

bool DbRecordset::DeleteWhere(const std::string& table, const std::string& condition) {
  // The parentheses keep an OR inside the condition grouped under the WHERE. The table and
  // condition go in unchanged.
  return SelectedBackend().ExecuteSingle("DELETE FROM " + table + " WHERE (" + condition + ")");
}

bool DbRecordset::First() { return SelectedBackend().First(); }

bool DbRecordset::Last() { return SelectedBackend().Last(); }

int DbRecordset::RowCount() { return SelectedBackend().RowCount(); }

bool DbRecordset::Next() { return SelectedBackend().Next(); }

bool DbRecordset::ReadText(const std::string& column, std::string& text) {
  return SelectedBackend().ReadText(column, text);
}

void DbRecordset::Close() { SelectedBackend().CloseResult(); }

int DbRecordset::ColumnIndex(const std::string& column) {
  return SelectedBackend().ColumnIndex(column);
}

std::string DbRecordset::ColumnName(int column) { return SelectedBackend().ColumnName(column); }

int DbRecordset::ColumnCount() { return SelectedBackend().ColumnCount(); }

bool DbRecordset::Exists(const std::string& table, const std::string& condition) {
  Backend& backend = SelectedBackend();
  // Runs on the shared cursor, so any result a caller was reading is replaced and then closed.
  // Only the row count is kept.
  backend.Query("SELECT * FROM " + table + " WHERE " + condition, 1);
  const int n = backend.RowCount();
  backend.CloseResult();
  return n > 0;
}

}  // namespace db
