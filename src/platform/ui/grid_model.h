// The grid control's data: a table of GBK texts behind a QTableView (internal).
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/form_record.h"

namespace platform::qt {

// Grid row 0 is the fixed header row, shown as the view's column headers; grid rows
// 1 .. n-1 are the view's rows 0 .. n-2. Texts stay GBK and are converted only when the
// view asks for a visible cell, so a grid of 100,000 rows fills quickly.
class GridModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int GridRows() const { return rows_; }
  int GridColumns() const { return columns_; }
  void SetSize(int rows, int columns);
  void ClearCells();
  void SetRows(std::vector<std::vector<std::string>> rows, int columns);
  const std::string& Cell(int row, int column) const;
  void SetCell(int row, int column, const std::string& text);
  // Background of odd grid rows (1, 3, ...) and even ones (2, 4, ...); a colour with the
  // high byte set leaves the view's own background.
  void SetRowColours(std::uint32_t even, std::uint32_t odd);

 private:
  std::vector<std::vector<std::string>> cells_;  // cells_.size() == rows_
  int rows_ = 0;
  int columns_ = 0;
  std::uint32_t even_ = kNoColour;
  std::uint32_t odd_ = kNoColour;
};

}  // namespace platform::qt
