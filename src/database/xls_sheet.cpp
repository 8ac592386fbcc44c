/*
 * Keeps a sheet of texts as rows of cells and writes it as a stream of little-endian records. The
 * stream is a fixed opening record, then one record per cell, then a fixed closing record. An
 * empty text gets a blank record; any other text gets a label record followed by the text's bytes.
 * Save checks that the table fits the 16-bit fields, opens the file, and sets saving_ and
 * outputFile_ only while it runs. Every Do* writer reaches the file through Write and that
 * pointer. The cell walk dispatches pending messages, so handlers may call back in, which is why
 * each public mutator tests saving_ first.
 */
#include "database/xls_sheet.h"

#include "database/dispatch.h"
#include "platform/core/files.h"

namespace db {
namespace {

// With the 8 added, the length word stays within 16 bits: the longest allowed text, 65,527 bytes,
// gives 0xFFFF.
constexpr std::size_t kMaxText = 0xFFFF - 8;  // the LABEL length word holds n + 8
// These are counts, not indices: 0x10000 rows are numbered 0 to 0xFFFF, the largest value a 16-bit
// field holds.
constexpr std::size_t kMaxRows = 0x10000;     // rows and columns are 16-bit fields
constexpr std::size_t kMaxCells = 0x10000;

constexpr std::array<std::uint16_t, 6> kBof = {0x0809, 0x0008, 0x0000, 0x0010, 0x0000, 0x0000};
constexpr std::array<std::uint16_t, 2> kEof = {0x000A, 0x0000};
// DoWriteLabel fills in words 1, 2, 3 and 5 for each cell; DoWriteSheet copies this into
// labelTemplate_ at the start of every walk.
constexpr std::array<std::uint16_t, 6> kLabel = {0x0204, 0, 0, 0, 0, 0};
constexpr std::array<std::uint16_t, 5> kBlank = {0x0201, 0x0006, 0, 0, 0x0017};

// Each 16-bit word becomes two bytes, low byte first, whatever the host's byte order: {0x1234}
// gives the bytes 0x34, 0x12.
template <std::size_t N>
std::string LittleEndian(const std::array<std::uint16_t, N>& words) {
  std::string bytes;
  bytes.reserve(2 * N);
  for (std::uint16_t w : words) {
    bytes.push_back(static_cast<char>(w & 0xFF));
    bytes.push_back(static_cast<char>(w >> 8));
  }
  return bytes;
}

}  // namespace

// Init clears the rows, so a new sheet starts with no rows and columnCount_ 0, not with the
// one-row table that SheetTable starts with.
XlsSheet::XlsSheet() { Init(); }

// saving_ and outputFile_ stay at their defaults, so a copy made by a message handler during a
// save is an idle sheet holding the table as it stands.
XlsSheet::XlsSheet(const XlsSheet& other)
    : currentRow_(other.currentRow_),
      currentColumn_(other.currentColumn_),
      table_(other.table_),
      labelTemplate_(other.labelTemplate_),
      blankTemplate_(other.blankTemplate_),
      columnCount_(other.columnCount_) {}

XlsSheet& XlsSheet::operator=(const XlsSheet& other) {
  // The walk of a save in progress must not lose its table.
  if (this == &other || saving_) return *this;
  currentRow_ = other.currentRow_;
  currentColumn_ = other.currentColumn_;
  table_ = other.table_;
  labelTemplate_ = other.labelTemplate_;
  blankTemplate_ = other.blankTemplate_;
  columnCount_ = other.columnCount_;
  return *this;
}

void XlsSheet::Init() {
  if (saving_) return;
  table_.Rows.clear();
}

// Zeroing the templates does not spoil a later save, because DoWriteSheet reloads them from kLabel
// and kBlank; columnCount_ is kept.
void XlsSheet::Destroy() {
  if (saving_) return;
  table_.Rows.clear();
  labelTemplate_.fill(0);
  blankTemplate_.fill(0);
}

XlsSheet XlsSheet::Clone() const { return XlsSheet(*this); }

bool XlsSheet::Write(const void* bytes, std::size_t size) {
  return outputFile_ && outputFile_->Write(bytes, size);
}

bool XlsSheet::DoWriteBlank() {
  blankTemplate_[2] = currentRow_;
  blankTemplate_[3] = currentColumn_;
  const std::string record = LittleEndian(blankTemplate_);
  return Write(record.data(), record.size());
}

// Example: the text "abc" gives n = 3, word 1 = 11 and word 5 = 3, and the record is the 12
// template bytes followed by the 3 text bytes.
bool XlsSheet::DoWriteLabel(const std::string& text) {
  if (text.size() > kMaxText) return false;
  const auto n = static_cast<std::uint16_t>(text.size());
  labelTemplate_[1] = static_cast<std::uint16_t>(n + 8);
  labelTemplate_[2] = currentRow_;
  labelTemplate_[3] = currentColumn_;
  labelTemplate_[5] = n;
  const std::string record = LittleEndian(labelTemplate_) + text;
  return Write(record.data(), record.size());
}

bool XlsSheet::DoWriteBof() {
  const std::string record = LittleEndian(kBof);
  return Write(record.data(), record.size());
}

bool XlsSheet::DoWriteEof() {
  const std::string record = LittleEndian(kEof);
  return Write(record.data(), record.size());
}

// The file position starts at 0, 0; the column advances after each cell and the row after each
// row. Table row i, cell j is therefore written at row i, column j. A short row just writes fewer
// records.
bool XlsSheet::DoWriteSheet() {
  labelTemplate_ = kLabel;
  blankTemplate_ = kBlank;
  bool ok = DoWriteBof();
  currentRow_ = 0;
  currentColumn_ = 0;
  for (const SheetRow& row : table_.Rows) {
    for (const std::string& cell : row.Cells) {
      // ok stays on the right of &&, so every remaining cell is still written after a failure; ok
      // only records that one failed.
      ok = (cell.empty() ? DoWriteBlank() : DoWriteLabel(cell)) && ok;
      ++currentColumn_;
      // Lets the application handle messages between cells; anything a handler calls to change
      // table_ is refused while saving_ is set, so this range-for stays valid.
      DispatchPendingMessages();
    }
    ++currentRow_;
    currentColumn_ = 0;
    DispatchPendingMessages();
  }
  // The closing record is written even when a cell failed.
  return DoWriteEof() && ok;
}

// Outside a save, outputFile_ is null and Write returns false; during a save, saving_ refuses the
// call.
bool XlsSheet::WriteBlank() { return !saving_ && DoWriteBlank(); }
bool XlsSheet::WriteLabel(const std::string& text) { return !saving_ && DoWriteLabel(text); }
bool XlsSheet::WriteBof() { return !saving_ && DoWriteBof(); }
bool XlsSheet::WriteEof() { return !saving_ && DoWriteEof(); }
bool XlsSheet::WriteSheet() { return !saving_ && DoWriteSheet(); }

// Mirrors the limits the writers rely on: more than kMaxRows rows, a row of more than kMaxCells
// cells or any text longer than kMaxText rejects the whole table.
bool XlsSheet::Fits() const {
  if (table_.Rows.size() > kMaxRows) return false;
  for (const SheetRow& row : table_.Rows) {
    if (row.Cells.size() > kMaxCells) return false;
    for (const std::string& cell : row.Cells)
      if (cell.size() > kMaxText) return false;
  }
  return true;
}

bool XlsSheet::Save(const std::string& file) {
  // Checked before the file is touched, so a table the format cannot hold leaves no broken
  // file behind.
  if (!Fits()) return false;
  // The old file is deleted and a new one made, so a link of that name is replaced and
  // whatever it names keeps its content.
  OutputFile output = OutputFile::Replace(platform::NativePath(file));
  if (!output.IsOpen()) return false;
  // Set before DoWriteSheet starts dispatching messages and cleared only after the close, so
  // handlers can neither start a second save nor change the table meanwhile.
  saving_ = true;
  outputFile_ = &output;
  bool ok = DoWriteSheet();
  // Cleared before the local OutputFile leaves scope, so no pointer to it outlives this call.
  outputFile_ = nullptr;
  ok = output.Close() && ok;
  saving_ = false;
  return ok;
}

// Refused during a save, because assigning table_ would invalidate the walk over it.
bool XlsSheet::SaveTable(const SheetTable& table, const std::string& file) {
  if (saving_) return false;
  table_ = table;
  return Save(file);
}

bool XlsSheet::ExportTable(const SheetTable& table, const std::string& file) {
  return SaveTable(table, file);
}

// Example: with 2 rows, SetRowCount(3, true) keeps both and adds one row of one empty cell;
// without keep, all three are such rows. Rows added here do not get columnCount_ cells.
void XlsSheet::SetRowCount(int n, bool keep) {
  if (saving_ || n < 0) return;
  if (!keep) table_.Rows.clear();
  table_.Rows.resize(static_cast<std::size_t>(n));
}

// Only rows that exist now are resized; a row added later by SetRowCount holds one cell, while
// AppendRow gives it columnCount_ cells.
void XlsSheet::SetColumnCount(int n, bool keep) {
  if (saving_ || n < 0) return;
  columnCount_ = n;
  for (SheetRow& row : table_.Rows) {
    if (!keep) row.Cells.clear();
    row.Cells.resize(static_cast<std::size_t>(n));
  }
}

// Both bounds apply: with columnCount_ 3 and a row of one cell, as SetRowCount leaves it, column 2
// is out of range for that row.
bool XlsSheet::CellInRange(int row, int column) const {
  if (row < 1 || column < 1 || column > columnCount_) return false;
  if (static_cast<std::size_t>(row) > table_.Rows.size()) return false;
  return static_cast<std::size_t>(column) <= table_.Rows[row - 1].Cells.size();
}

bool XlsSheet::SetCell(int row, int column, const std::string& text) {
  if (saving_ || !CellInRange(row, column)) return false;
  table_.Rows[row - 1].Cells[column - 1] = text;
  return true;
}

bool XlsSheet::SaveToFile(const std::string& file) { return !saving_ && Save(file); }

std::string XlsSheet::GetCell(int row, int column) const {
  if (!CellInRange(row, column)) return {};
  return table_.Rows[row - 1].Cells[column - 1];
}

// The result is the 1-based number of the new row, as SetCell and GetCell take it.
int XlsSheet::AppendRow() {
  if (saving_) return -1;
  SheetRow row;
  row.Cells.assign(static_cast<std::size_t>(columnCount_), std::string());
  table_.Rows.push_back(std::move(row));
  return static_cast<int>(table_.Rows.size());
}

}  // namespace db
