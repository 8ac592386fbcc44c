// The operations of single kinds of control: combo box, progress bar, status bar, grid and
// HTML view.
#include <QComboBox>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QTableView>
#include <QTextBrowser>
#include <algorithm>
#include <utility>

#include "platform/ui/form_window.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/html_page_view.h"
#include "platform/ui/qt_bridge.h"

namespace platform::qt {

// ---- combo box ---------------------------------------------------------------------------

void FormWindow::AddItem(const std::string& control, const std::string& text, int value) {
  // Each adapter looks up its control by name. When As finds no control of the wanted Qt class
  // under that name, it does nothing or returns a neutral value.
  if (auto* combo = As<QComboBox>(control)) {
    // The index before adding decides the reset below. A box with nothing chosen (-1) stays with
    // nothing chosen, and a box with a choice keeps it.
    const int before = combo->currentIndex();
    // The int value is stored as the item's data and read back by ItemValue through toInt.
    combo->addItem(FromGbk(text), value);
    // Qt chooses the first item added; the toolkit leaves the choice to the user.
    if (before < 0) combo->setCurrentIndex(-1);
  }
}
void FormWindow::ClearItems(const std::string& control) {
  if (auto* combo = As<QComboBox>(control)) combo->clear();
}
int FormWindow::ItemCount(const std::string& control) const {
  auto* combo = As<QComboBox>(control);
  return combo ? combo->count() : 0;
}
int FormWindow::CurrentItem(const std::string& control) const {
  auto* combo = As<QComboBox>(control);
  return combo ? combo->currentIndex() : -1;
}
void FormWindow::SetCurrentItem(const std::string& control, int index) {
  if (auto* combo = As<QComboBox>(control)) {
    // Any index outside 0..count-1 clears the choice instead of being passed on. With three items,
    // index 3 and index -2 both become -1.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
  }
}
int FormWindow::ItemValue(const std::string& control, int index) const {
  auto* combo = As<QComboBox>(control);
  // A missing box or an out-of-range index gives 0, which cannot be told apart from an item whose
  // value is 0.
  return combo && index >= 0 && index < combo->count() ? combo->itemData(index).toInt() : 0;
}

// ---- progress bar ------------------------------------------------------------------------

void FormWindow::SetRange(const std::string& control, int minimum, int maximum) {
  if (auto* bar = As<QProgressBar>(control)) bar->setRange(minimum, maximum);
}
void FormWindow::SetValue(const std::string& control, int value) {
  if (auto* bar = As<QProgressBar>(control)) bar->setValue(value);
}
int FormWindow::Value(const std::string& control) const {
  auto* bar = As<QProgressBar>(control);
  return bar ? bar->value() : 0;
}

// ---- status bar --------------------------------------------------------------------------

void FormWindow::SetPartText(const std::string& control, int part, const std::string& text) {
  // Status bar parts go through the bridge helpers with the whole control record. Only the name is
  // checked here, and PartText gives an empty string for an unknown name.
  if (Control* c = Find(control)) SetStatusPartText(*c, part, text);
}
std::string FormWindow::PartText(const std::string& control, int part) const {
  const Control* c = Find(control);
  return c ? StatusPartText(*c, part) : std::string();
}

// ---- grid --------------------------------------------------------------------------------

Control* FormWindow::FindGrid(const std::string& name) {
  Control* c = Find(name);
  // Only controls whose record carries a grid model count as grids. The const overload serves the
  // read-only accessors.
  return c && c->grid ? c : nullptr;
}
const Control* FormWindow::FindGrid(const std::string& name) const {
  const Control* c = Find(name);
  return c && c->grid ? c : nullptr;
}

void FormWindow::GridClear(const std::string& control) {
  if (Control* c = FindGrid(control)) {
    c->grid->ClearCells();
    // Calls that change the grid's shape (clear, resize, replacing all rows) each end with
    // AfterGridReset. Single-cell writes and colour changes do not.
    AfterGridReset(*c);
  }
}
void FormWindow::GridSetSize(const std::string& control, int rows, int columns) {
  if (Control* c = FindGrid(control)) {
    c->grid->SetSize(rows, columns);
    AfterGridReset(*c);
  }
}
int FormWindow::GridRowCount(const std::string& control) const {
  const Control* c = FindGrid(control);
  return c ? c->grid->GridRows() : 0;
}
int FormWindow::GridColumnCount(const std::string& control) const {
  const Control* c = FindGrid(control);
  return c ? c->grid->GridColumns() : 0;
}
void FormWindow::GridSetColumnWidth(const std::string& control, int column, int width) {
  Control* c = FindGrid(control);
  if (!c || column < 0) return;
  // A negative column is rejected above. The width is recorded in the control's columnWidths as
  // well as set on the view.
  c->columnWidths[column] = width;
  // The static_cast relies on every grid control's widget being a QTableView.
  static_cast<QTableView*>(c->widget)->setColumnWidth(column, width);
}
void FormWindow::GridSetCell(const std::string& control, int row, int column,
                             const std::string& text) {
  if (Control* c = FindGrid(control)) {
    c->grid->SetCell(row, column, text);
    // Row 0 is the header row, so writing into it also refreshes the shown header.
    if (row == 0) ShowGridHeader(*c);
  }
}
std::string FormWindow::GridCell(const std::string& control, int row, int column) const {
  const Control* c = FindGrid(control);
  return c ? c->grid->Cell(row, column) : std::string();
}
void FormWindow::GridSetRows(const std::string& control, std::vector<std::vector<std::string>> rows,
                             int columns) {
  if (Control* c = FindGrid(control)) {
    c->grid->SetRows(std::move(rows), columns);
    AfterGridReset(*c);
  }
}
void FormWindow::GridSetAlternateColours(const std::string& control, std::uint32_t even,
                                         std::uint32_t odd) {
  if (Control* c = FindGrid(control)) c->grid->SetRowColours(even, odd);
}
int FormWindow::GridFocusRow(const std::string& control) const {
  const Control* c = FindGrid(control);
  if (!c) return -1;
  QModelIndex current = static_cast<QTableView*>(c->widget)->currentIndex();
  // The view's row is reported one higher: model row 0 comes back as 1, and no current cell gives
  // -1.
  return current.isValid() ? current.row() + 1 : -1;
}
void FormWindow::GridSetFocus(const std::string& control, int row, int column) {
  Control* c = FindGrid(control);
  if (!c) return;
  auto* view = static_cast<QTableView*>(c->widget);
  // Rows use the same one-based numbering, and a negative column is clamped to 0. For example, row
  // 3 and column -2 ask for model index (2, 0).
  QModelIndex at = c->grid->index(row - 1, std::max(0, column));
  // Row 0 or less, or a cell outside the model, clears the current index instead of moving it.
  if (row >= 1 && at.isValid()) {
    view->setCurrentIndex(at);
  } else {
    view->selectionModel()->clearCurrentIndex();
  }
}

// ---- HTML view ---------------------------------------------------------------------------

void FormWindow::ShowHtml(const std::string& control, std::string gbkHtml) {
  // Decoded there: Qt must not pick a decoder from the page's charset tag.
  if (auto* browser = As<QTextBrowser>(control)) ShowHtmlPage(browser, std::move(gbkHtml));
}
void FormWindow::ShowHtmlFile(const std::string& control, const std::string& path,
                              HtmlTableRows rows) {
  // The table row offsets are handed over with the file path. WriteAnswerSheet fills a
  // platform::HtmlTableRows with such offsets while writing a page.
  if (auto* browser = As<QTextBrowser>(control)) ShowHtmlPageFile(browser, path, std::move(rows));
}
std::string FormWindow::HtmlText(const std::string& control) const {
  const Control* c = Find(control);
  // HtmlViewText needs the Control record, so this call finds the control by name and checks the
  // widget class itself. Any other kind of control reads as empty.
  return c && qobject_cast<QTextBrowser*>(c->widget) ? HtmlViewText(*c) : std::string();
}

}  // namespace platform::qt
