// A table of texts in memory and a writer of minimal Excel (BIFF) worksheet files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "database/handles.h"

namespace db {

// One row of cell texts; a new row holds one empty cell.
struct SheetRow {
  std::vector<std::string> Cells{std::string()};
};

// Rows of cells, which may differ in length; a new table holds one new row.
struct SheetTable {
  std::vector<SheetRow> Rows{SheetRow()};
};

// Rows and columns are 1-based at this interface and 0-based in the file. While a save is in
// progress (it lets the application handle messages after every cell), every call that would
// change the sheet or write to its file is refused.
class XlsSheet {
 public:
  XlsSheet();
  // Copies are values; a copy never takes over a save in progress.
  XlsSheet(const XlsSheet& other);
  XlsSheet& operator=(const XlsSheet& other);

  void Init();
  void Destroy();
  XlsSheet Clone() const;

  // The record writers write to the file of the save in progress; outside a save they write
  // nothing and return false.
  bool WriteBlank();
  bool WriteLabel(const std::string& text);
  bool WriteBof();
  bool WriteEof();
  bool WriteSheet();

  // Table := a copy of `table`, then saved to `file` (replacing it). False unless every
  // record and the close were written; a table the format cannot hold (a text of 65,528 bytes
  // or more, more than 65,536 rows or cells in a row) is not written at all.
  bool SaveTable(const SheetTable& table, const std::string& file);
  bool ExportTable(const SheetTable& table, const std::string& file);
  // Exactly n rows; with keep the first rows stay, new rows have one empty cell.
  void SetRowCount(int n, bool keep = false);
  // ColumnCount := n and every existing row gets n cells (the first kept with keep).
  void SetColumnCount(int n, bool keep = false);
  bool SetCell(int row, int column, const std::string& text);
  bool SaveToFile(const std::string& file);
  std::string GetCell(int row, int column) const;
  // Adds a row of ColumnCount empty cells; the new row count, -1 when refused.
  int AppendRow();

  const SheetTable& Table() const { return table_; }
  std::int32_t ColumnCount() const { return columnCount_; }
  bool IsSaving() const { return saving_; }

 private:
  bool CellInRange(int row, int column) const;
  bool Fits() const;
  bool Save(const std::string& file);
  bool Write(const void* bytes, std::size_t size);
  bool DoWriteBlank();
  bool DoWriteLabel(const std::string& text);
  bool DoWriteBof();
  bool DoWriteEof();
  bool DoWriteSheet();

  // The file being written, while a save runs; owned by that save.
  OutputFile* outputFile_ = nullptr;
  std::uint16_t currentRow_ = 0;
  std::uint16_t currentColumn_ = 0;
  SheetTable table_;
  std::array<std::uint16_t, 6> labelTemplate_{};
  std::array<std::uint16_t, 5> blankTemplate_{};
  std::int32_t columnCount_ = 0;
  bool saving_ = false;
};

}  // namespace db
