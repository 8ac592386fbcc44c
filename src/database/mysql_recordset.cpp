/*
 * Runs one query over a shared MySQL connection and reads its stored rows by column name. Query
 * fills "?" marks with escaped values, sends the text, keeps the stored result in a shared holder,
 * drains further result sets, copies the column descriptions and fetches the first row. The
 * readers go through ReadText on the current row, so none reads anything before a successful Query
 * or after the rows run out; ReadBytes alone uses the library's lengths.
 */
#include "database/mysql_recordset.h"

#include <mysql.h>

#include <cmath>

#include "database/mysql_database.h"
#include "database/mysql_text_values.h"

namespace db {
namespace {

// Copies by the length the library gives, so the text need not end in a zero byte; a null pointer
// gives "".
std::string CopyText(const char* text, unsigned int length) {
  if (!text) return {};
  return std::string(text, length);
}

// Owned copies of every text, so the descriptions stay readable after the result is freed.
MysqlColumnInfo ColumnInfoOf(const MYSQL_FIELD& f) {
  MysqlColumnInfo c;
  c.name = CopyText(f.name, f.name_length);
  c.org_name = CopyText(f.org_name, f.org_name_length);
  c.table = CopyText(f.table, f.table_length);
  c.org_table = CopyText(f.org_table, f.org_table_length);
  c.db = CopyText(f.db, f.db_length);
  c.catalog = CopyText(f.catalog, f.catalog_length);
  c.def = CopyText(f.def, f.def_length);
  c.length = static_cast<std::uint32_t>(f.length);
  c.max_length = static_cast<std::uint32_t>(f.max_length);
  c.name_length = f.name_length;
  c.org_name_length = f.org_name_length;
  c.table_length = f.table_length;
  c.org_table_length = f.org_table_length;
  c.db_length = f.db_length;
  c.catalog_length = f.catalog_length;
  c.def_length = f.def_length;
  c.flags = f.flags;
  c.decimals = f.decimals;
  c.charsetnr = f.charsetnr;
  c.type = static_cast<std::uint32_t>(f.type);
  return c;
}

}  // namespace

void MysqlRecordset::Destroy() { columns_.clear(); }

MysqlRecordset MysqlRecordset::Clone() const { return *this; }

bool MysqlRecordset::Attach(const MysqlDatabase& database) {
  // Shares the database's holder, so closing the database also ends the connection here.
  connection_ = database.Connection();
  return connection_.Get() != nullptr;
}

bool MysqlRecordset::SetHandle(MYSQL* handle) {
  connection_ = MysqlConnection::Find(handle);
  return connection_.Get() != nullptr;
}

MysqlDatabase MysqlRecordset::GetDatabase() const {
  MysqlDatabase database;
  database.ShareConnection(connection_);
  return database;
}

bool MysqlRecordset::Query(const std::string& text, int mode, const std::string& value1,
                           const std::string& value2, const std::string& value3,
                           std::vector<std::int32_t>* flags) {
  // Any earlier result is let go first, so a failed query leaves no rows.
  Close();
  // Modes 0 and 1 send the text as it is; any other mode reads it as a table name, as in "Select *
  // From t".
  std::string statement = (mode == 0 || mode == 1) ? text : "Select * From " + text;
  // Only three values exist, so the list is cut to three; only its size chooses how many marks are
  // filled.
  if (flags && flags->size() > 3) flags->resize(3);
  MYSQL* handle = connection_.Get();
  if (!handle) return false;
  if (flags) {
    const std::string* values[] = {&value1, &value2, &value3};
    // Each value takes the first "?" after the text already placed, so a value that holds
    // "?" itself never captures the next value.
    std::size_t from = 0;
    // For "a=? and b=?" with value1 "x?", the first mark becomes "'x?'" and the search resumes
    // after it, so value2 fills the original second mark.
    for (std::size_t i = 0; i < flags->size(); ++i) {
      const std::size_t mark = statement.find('?', from);
      if (mark == std::string::npos) break;
      const std::string escaped = EscapeText(*values[i]);
      statement.replace(mark, 1, escaped);
      from = mark + escaped.size();
    }
  }
  if (mysql_real_query(handle, statement.data(), statement.size()) != 0) return false;
  MysqlResult result = StoreResult(handle);
  if (!result.Get()) {
    // No result set: fine for a statement without rows, a failure when rows were due.
    return mysql_field_count(handle) == 0 && ReadAwayFurtherResults(handle);
  }
  // A failed drain rejects the query; the local holder then frees the result, as result_ was never
  // set.
  if (!ReadAwayFurtherResults(handle)) return false;
  result_ = result;
  const unsigned int count = mysql_num_fields(result.Get());
  const MYSQL_FIELD* fields = mysql_fetch_fields(result.Get());
  columns_.reserve(count);
  for (unsigned int i = 0; i < count; ++i) columns_.push_back(ColumnInfoOf(fields[i]));
  // Fetches the first row, so readers see it right after Query; an empty result still returns true
  // with no current row.
  Next();
  return true;
}

void MysqlRecordset::Close() {
  // Reset rather than Close, since copies of this cursor keep the result; the row pointer points
  // into it, so it is cleared too.
  result_.Reset();
  columns_.clear();
  row_ = nullptr;
}

std::uint64_t MysqlRecordset::AffectedRows() const {
  MYSQL* handle = connection_.Get();
  if (!result_.Get() || !handle) return 0;
  // Read from the connection, so it reports the latest statement there, but only while a result is
  // held.
  return mysql_affected_rows(handle);
}

std::uint64_t MysqlRecordset::RowCount() const {
  return result_.Get() ? mysql_num_rows(result_.Get()) : 0;
}

std::int32_t MysqlRecordset::ColumnCount() const {
  return result_.Get() ? static_cast<std::int32_t>(mysql_num_fields(result_.Get())) : 0;
}

bool MysqlRecordset::Next() {
  row_ = nullptr;
  if (!result_.Get()) return false;
  row_ = mysql_fetch_row(result_.Get());
  return row_ != nullptr;
}

bool MysqlRecordset::SeekRow(std::uint64_t row) {
  row_ = nullptr;
  if (!result_.Get()) return false;
  // Next then fetches the sought row; a row past the end yields no row and false.
  mysql_data_seek(result_.Get(), row);
  return Next();
}

bool MysqlRecordset::First() { return SeekRow(0); }

bool MysqlRecordset::Last() {
  row_ = nullptr;
  if (!result_.Get()) return false;
  const std::uint64_t rows = mysql_num_rows(result_.Get());
  if (rows == 0) return false;
  return SeekRow(rows - 1);
}

std::string MysqlRecordset::ColumnName(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= columns_.size()) return {};
  return columns_[static_cast<std::size_t>(index)].name;
}

std::int32_t MysqlRecordset::ColumnIndex(const std::string& name) const {
  if (name.empty()) return -1;
  // An exact, case-sensitive match; with duplicate names the first column wins, and "" never
  // matches.
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].name == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t MysqlRecordset::ColumnLength(const std::string& name) const {
  const std::int32_t i = ColumnIndex(name);
  return i < 0 ? -1 : static_cast<std::int32_t>(columns_[static_cast<std::size_t>(i)].length);
}

std::int32_t MysqlRecordset::ColumnMaxLength(const std::string& name) const {
  const std::int32_t i = ColumnIndex(name);
  return i < 0 ? -1 : static_cast<std::int32_t>(columns_[static_cast<std::size_t>(i)].max_length);
}

std::string MysqlRecordset::ColumnNames() const {
  if (!result_.Get()) return {};
  std::string names;
  for (const MysqlColumnInfo& c : columns_) names += c.name + ",";
  return names;
}

bool MysqlRecordset::ReadText(const std::string& name, std::string& text) const {
  text.clear();
  if (!result_.Get() || !row_) return false;
  const std::int32_t i = ColumnIndex(name);
  if (i < 0) return false;
  // i comes from ColumnIndex, so it lies within this result's columns; a NULL value leaves text
  // empty yet returns true.
  const char* value = row_[i];
  if (value) text = value;  // up to the first zero byte, as a text
  return true;
}

bool MysqlRecordset::ReadDouble(const std::string& name, double& value) const {
  // Zeroed first, so a failed read reports 0.0; any text that was read returns true, whatever it
  // holds.
  value = 0.0;
  std::string text;
  if (!ReadText(name, text)) return false;
  value = TextToDouble(text);
  return true;
}

bool MysqlRecordset::ReadFloat(const std::string& name, float& value) const {
  value = 0.0f;
  std::string text;
  if (!ReadText(name, text)) return false;
  value = static_cast<float>(TextToDouble(text));
  return true;
}

bool MysqlRecordset::ReadInt(const std::string& name, std::int32_t& value) const {
  value = 0;
  std::string text;
  if (!ReadText(name, text)) return false;
  value = TextToInt(text);
  return true;
}

bool MysqlRecordset::ReadInt64(const std::string& name, std::int64_t& value) const {
  value = 0;
  std::string text;
  if (!ReadText(name, text)) return false;
  value = TextToInt64(text);
  return true;
}

bool MysqlRecordset::ReadBool(const std::string& name, bool& value) const {
  value = false;
  std::string text;
  if (!ReadText(name, text)) return false;
  value = TextToInt(text) != 0;
  return true;
}

bool MysqlRecordset::ReadDateTime(const std::string& name, DateTime& value, int part) const {
  // A failed read leaves the empty date and time.
  value = kEmptyDateTime;
  std::string text;
  if (!ReadText(name, text)) return false;
  const DateTime t = TextToDateTime(text);
  // Before 1899-12-30 the day count is negative and the time of day adds to its size, so
  // the date is the whole part toward zero and the time what lies beyond it.
  const double dayStart = std::trunc(t);
  // For -1.25, dayStart is -1 and time 0.25, a quarter day or 06:00; part 2 adds that fraction to
  // the fixed day built below.
  const double time = std::fabs(t - dayStart);
  if (part == 1) {
    value = dayStart;
  } else if (part == 2) {
    value = MakeDateTime(2000, 1, 1, 0, 0, 0) + time;
  } else {
    value = t;
  }
  return true;
}

bool MysqlRecordset::ReadBytes(const std::string& name, ByteSet& bytes) const {
  bytes.clear();
  if (!result_.Get() || !row_) return false;
  const std::int32_t i = ColumnIndex(name);
  if (i < 0) return false;
  // Lengths of the current row's values, so zero bytes inside a blob are kept, unlike ReadText; a
  // NULL value gives no bytes and true.
  const unsigned long* lengths = mysql_fetch_lengths(result_.Get());
  if (!lengths) return false;
  if (row_[i]) {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(row_[i]);
    bytes.assign(begin, begin + lengths[i]);
  }
  return true;
}

Variant MysqlRecordset::ReadVariant(std::int32_t index, std::string* columnName) const {
  // An index out of range gives "", which matches no column.
  const std::string name = ColumnName(index);
  if (columnName) *columnName = name;
  return ReadVariant(name);
}

Variant MysqlRecordset::ReadVariant(const std::string& name) const {
  std::string text;
  // The result is ignored: a failed read still yields a Variant holding "", never the integer 0.
  ReadText(name, text);
  return Variant(std::move(text));
}

bool MysqlRecordset::ReadVariantInto(std::int32_t index, Variant& value,
                                     std::string* columnName) const {
  const std::string name = ColumnName(index);
  if (columnName) *columnName = name;
  return ReadVariantInto(name, value);
}

bool MysqlRecordset::ReadVariantInto(const std::string& name, Variant& value) const {
  std::string text;
  if (!ReadText(name, text)) return false;
  value = std::move(text);
  return true;
}

void MysqlRecordset::PagerStates(std::int32_t page, std::int32_t pages, db::PagerStates& states) {
  ApplyPagerRule(page, pages, states);
}

std::string MysqlRecordset::EscapeText(const std::string& value) const {
  MYSQL* handle = connection_.Get();
  if (!handle) return {};
  // In the worst case every byte doubles, plus the terminating zero the library writes; an error
  // gives "" and success a text already in single quotes.
  std::string buffer(2 * value.size() + 1, '\0');
  const unsigned long n =
      mysql_real_escape_string(handle, buffer.data(), value.data(), value.size());
  if (n == static_cast<unsigned long>(-1)) return {};
  buffer.resize(n);
  return "'" + buffer + "'";
}

}  // namespace db
