/*
 * Serves the grid's GBK cell table to a Qt view. View row r reads grid row r+1, and grid row 0
 * supplies the horizontal headers. Texts are converted only when data or headerData asks for them.
 * Bulk setters reset the whole model, while SetCell and SetRowColours signal only the cells they
 * touch.
 */
#include "platform/ui/grid_model.h"

#include <QBrush>

#include "platform/ui/qt_bridge.h"

namespace platform::qt {
namespace {
// Returned by reference for any cell outside the grid or past the end of a short row, so Cell
// never needs a temporary.
const std::string kEmpty;
}

int GridModel::rowCount(const QModelIndex& parent) const {
  // A grid of 0 or 1 rows has no body rows; with rows_ = 5 the view shows rows 0..3.
  return parent.isValid() || rows_ < 1 ? 0 : rows_ - 1;
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + 1;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return FromGbk(Cell(row, index.column()));
    case Qt::BackgroundRole: {
      // Parity of the grid row picks the colour: view row 2 is grid row 3, which is odd, so it
      // gets odd_.
      std::uint32_t colour = row % 2 ? odd_ : even_;
      if (IsOwnColour(colour)) return {};
      return QBrush(ToQColor(colour));
    }
    default:
      return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return FromGbk(Cell(0, section));
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::SetSize(int rows, int columns) {
  beginResetModel();
  rows_ = std::max(0, rows);
  columns_ = std::max(0, columns);
  // Keeps cells_.size() == rows_. Rows are not padded to columns_, and Cell reads past a row's end
  // as empty.
  cells_.resize(rows_);
  endResetModel();
}

void GridModel::ClearCells() {
  beginResetModel();
  cells_.assign(rows_, {});
  endResetModel();
}

void GridModel::SetRows(std::vector<std::vector<std::string>> rows, int columns) {
  beginResetModel();
  cells_ = std::move(rows);
  // The count comes from the vectors given, so the first becomes the header row; rows may differ
  // in length.
  rows_ = static_cast<int>(cells_.size());
  columns_ = std::max(0, columns);
  endResetModel();
}

const std::string& GridModel::Cell(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return kEmpty;
  const auto& cells = cells_[row];
  return column < static_cast<int>(cells.size()) ? cells[column] : kEmpty;
}

void GridModel::SetCell(int row, int column, const std::string& text) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
  auto& cells = cells_[row];
  // Grows only this row, just enough to hold the column.
  if (static_cast<int>(cells.size()) <= column) cells.resize(column + 1);
  cells[column] = text;
  if (row == 0) {
    emit headerDataChanged(Qt::Horizontal, column, column);
  } else {
    QModelIndex at = index(row - 1, column);
    emit dataChanged(at, at, {Qt::DisplayRole});
  }
}

void GridModel::SetRowColours(std::uint32_t even, std::uint32_t odd) {
  even_ = even;
  odd_ = odd;
  if (rows_ > 1 && columns_ > 0) {
    // Spans every body row: view rows 0..rows_-2, since grid row 0 is the header.
    emit dataChanged(index(0, 0), index(rows_ - 2, columns_ - 1), {Qt::BackgroundRole});
  }
}

}  // namespace platform::qt
