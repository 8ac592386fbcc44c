// Typed column readers and table helpers of the SQLite cursor.
#include <sqlite3.h>

#include "database/conversion.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"
#include "platform/core/text.h"

namespace db {
namespace {

// The library is asked for a value only while the statement stands on a row and the
// column exists; elsewhere its answer is undefined and it sets an error on the connection.
bool HasValue(sqlite3_stmt* statement, int column) {
  // sqlite3_data_count is 0 when the statement stands on no row, so every column fails this check
  // there. A read after the last row therefore gives the null value.
  return statement && column >= 0 && column < sqlite3_data_count(statement);
}

// Only ASCII capitals in `a` are lowered, so `b` must already be lower case. Both must end
// together, so 'BLOBX' against 'blob' is false.
bool EqualsNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return i == a.size() && !b[i];
}

}  // namespace

// The declared type of the column as written in the table's schema, converted to GBK.
std::string SqliteRecordset::ColumnDeclType(int column) {
  if (!Statement() || column < 0 || column >= sqlite3_column_count(Statement())) return {};
  return Utf8ToGbk(sqlite3_column_decltype(Statement(), column));
}

Variant SqliteRecordset::ReadVariant(const std::string& name, int column) {
  Variant value;
  ReadVariantInto(name, column, value);
  return value;
}

bool SqliteRecordset::ReadVariantInto(const std::string& name, int column, Variant& value) {
  // A column number given without a name is not range-checked here. HasValue keeps it from
  // reading, so an out-of-range number gives true with empty text.
  const int i = name.empty() ? column : ColumnIndex(name);
  if (i == -1 || !Statement()) return false;
  // The library hands back the standard type names in capitals ("Blob" is reported as
  // "BLOB"), so the blob columns this layer creates are found only without regard to case.
  const bool blob = EqualsNoCase(ColumnDeclType(i), "blob");
  const int n = HasValue(Statement(), i) ? ColumnBytes(i) : 0;
  if (blob) {
    const void* p = HasValue(Statement(), i) ? sqlite3_column_blob(Statement(), i) : nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(p);
    value = p ? ByteSet(bytes, bytes + n) : ByteSet();
  } else {
    const unsigned char* p =
        HasValue(Statement(), i) ? sqlite3_column_text(Statement(), i) : nullptr;
    // Values that are not blobs are read as text whatever their storage type, so the integer 42
    // becomes '42'.
    value = Utf8ToGbk(reinterpret_cast<const char*>(p), p ? static_cast<std::size_t>(n) : 0);
  }
  return true;
}

bool SqliteRecordset::ReadInt(const std::string& name, std::int32_t& value) {
  const int i = ColumnIndex(name);
  // A null value or no current row reads as 0 with true, as long as the name matched.
  // sqlite3_column_int keeps the low 32 bits of a larger integer.
  value = HasValue(Statement(), i) ? sqlite3_column_int(Statement(), i) : 0;
  return i != -1 && Statement();
}

bool SqliteRecordset::ReadInt64(const std::string& name, std::int64_t& value) {
  const int i = ColumnIndex(name);
  value = HasValue(Statement(), i) ? sqlite3_column_int64(Statement(), i) : 0;
  return i != -1 && Statement();
}

bool SqliteRecordset::ReadFloat(const std::string& name, float& value) {
  const int i = ColumnIndex(name);
  // Read as a double and then narrowed, so precision beyond float is lost.
  value =
      HasValue(Statement(), i) ? static_cast<float>(sqlite3_column_double(Statement(), i)) : 0.0f;
  return i != -1 && Statement();
}

bool SqliteRecordset::ReadDouble(const std::string& name, double& value) {
  const int i = ColumnIndex(name);
  value = HasValue(Statement(), i) ? sqlite3_column_double(Statement(), i) : 0.0;
  return i != -1 && Statement();
}

bool SqliteRecordset::ReadBlob(const std::string& name, ByteSet& value) {
  const int i = ColumnIndex(name);
  // A null value gives a null pointer and so an empty byte set. The size is asked for only after
  // the pointer.
  const void* p = HasValue(Statement(), i) ? sqlite3_column_blob(Statement(), i) : nullptr;
  const int n = p ? ColumnBytes(i) : 0;
  const auto* bytes = static_cast<const std::uint8_t*>(p);
  value = p ? ByteSet(bytes, bytes + n) : ByteSet();
  return i != -1 && Statement();
}

bool SqliteRecordset::ReadBool(const std::string& name, bool& value) {
  std::string text;
  const bool found = ReadText(name, text);
  static const std::string kTrue[] = {"1", "yes", "on", "true", platform::Gbk("真")};
  value = false;
  // Comparison is exact and case-sensitive on the GBK text, so 'Yes' or ' 1' reads false. A
  // missing column reads false and returns false.
  for (const std::string& word : kTrue) value = value || text == word;
  return found;
}

bool SqliteRecordset::ReadDateTime(const std::string& name, DateTime& value) {
  std::string text;
  const bool found = ReadText(name, text);
  // The value is always assigned, even for a missing column, by parsing the empty text.
  value = TextToDateTime(text);
  return found;
}

bool SqliteRecordset::QueryTable(const std::string& sql, int& rows, int& columns,
                                 TextTable& table) {
  table.clear();
  rows = 0;
  columns = 0;
  const std::string u = GbkToUtf8(sql);
  if (!connection_.Get() || u.empty()) return false;
  // Only the first statement of the text runs, once; the current result is not touched.
  SqliteStatement prepared;
  if (PrepareStatement(connection_.Get(), u, prepared) != SQLITE_OK) return false;
  sqlite3_stmt* statement = prepared.Get();
  if (!statement) return true;  // a text without a statement yields no rows
  const int n = sqlite3_column_count(statement);
  TextTable result;
  int r;
  // Rows are gathered first, so the header is added only when at least one row came back. An empty
  // result gives true with rows 0 and an empty table.
  while ((r = sqlite3_step(statement)) == SQLITE_ROW) {
    std::vector<std::string> row(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
      row[j] = Utf8ToGbk(reinterpret_cast<const char*>(sqlite3_column_text(statement, j)));
    result.push_back(std::move(row));
  }
  // A step error discards the gathered rows and gives false, leaving the table empty.
  if (r != SQLITE_DONE) return false;
  if (!result.empty() && n > 0) {
    std::vector<std::string> header(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) header[j] = Utf8ToGbk(sqlite3_column_name(statement, j));
    table.reserve(result.size() + 1);
    table.push_back(std::move(header));
    for (auto& row : result) table.push_back(std::move(row));
    // Two data rows give rows 3, because of the header.
    rows = static_cast<int>(table.size());
    columns = n;
  }
  return true;
}

bool SqliteRecordset::ReplaceInColumn(const std::string& table, const std::string& column,
                                      const std::string& oldText, const std::string& newText,
                                      const std::string& condition) {
  // Replaces every occurrence of oldText inside the column's values, in the rows meeting the
  // condition or in all rows. PrepareFresh closes the cursor's current result, and success needs
  // the update to run to completion.
  std::string sql = "UPDATE " + table + " SET " + column + "=replace(" + column + ",'" + oldText +
                    "','" + newText + "')";
  if (!condition.empty()) sql += " WHERE " + condition;
  return PrepareFresh(GbkToUtf8(sql)) && sqlite3_step(Statement()) == SQLITE_DONE;
}

bool SqliteRecordset::ReadIntWhere(const std::string& table, const std::string& condition,
                                   std::int32_t& value, int column) {
  // SelectWhere replaces the current result, so the cursor stays on that selection. value is read
  // from column number `column` only when exactly one row matched, and is 0 if that column lies
  // outside the row.
  if (!SelectWhere(table, condition) || RowCount() != 1) return false;
  value = HasValue(Statement(), column) ? sqlite3_column_int(Statement(), column) : 0;
  return column != -1;
}

bool SqliteRecordset::ExistsWhere(const std::string& table, const std::string& condition) {
  // An error and a selection with no rows both give false. Either way the cursor keeps the new
  // selection.
  return SelectWhere(table, condition) && RowCount() > 0;
}

// Forwards to ApplyPagerRule and uses no cursor state.
void SqliteRecordset::PagerStates(int page, int pages, db::PagerStates& states) {
  ApplyPagerRule(page, pages, states);
}

}  // namespace db
