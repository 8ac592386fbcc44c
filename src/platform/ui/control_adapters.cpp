// The status bar's parts, the grid's view over its model, the HTML view's text.
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <algorithm>

#include "platform/ui/control.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/html_page_view.h"
#include "platform/ui/qt_bridge.h"

namespace platform::qt {

// ---- status bar ------------------------------------------------------------------------

void AddStatusPart(Control& c, int edge) {
  // Edges are right edges counted from the bar's left: edges 100 and 250 give parts 100 and 150
  // wide. An edge of -1, or one not past the part before, makes a part that stretches over the
  // remaining width.
  auto* bar = static_cast<QStatusBar*>(c.widget);
  auto* label = new QLabel(bar);
  label->setTextFormat(Qt::PlainText);
  int left = c.partEdges.empty() ? 0 : c.partEdges.back();
  c.partEdges.push_back(edge);
  c.parts.push_back(label);
  if (edge >= 0 && edge > left) {
    label->setFixedWidth(edge - left);
    bar->addWidget(label);
  } else {
    bar->addWidget(label, 1);
  }
}

std::string StatusPartText(const Control& c, int part) {
  if (part < 0 || part >= static_cast<int>(c.parts.size())) return {};
  return ToGbk(c.parts[part]->text());
}

// Writing a part the bar does not have yet adds parts up to it.
void SetStatusPartText(Control& c, int part, const std::string& text) {
  // Only a status bar takes part texts. Writing part 2 on a bar with one part first adds two
  // stretching parts.
  if (c.kind != ControlKind::StatusBar || part < 0) return;
  while (static_cast<int>(c.parts.size()) <= part) AddStatusPart(c, -1);
  c.parts[part]->setText(FromGbk(text));
}

void DockToBottom(Control& c, QWidget* window) {
  QWidget* bar = c.widget;
  // Only a bar lying directly on the window is docked. Its height is the larger of its current
  // height and its hint, so a bar not yet laid out still gets room.
  if (bar->parentWidget() != window) return;
  int height = std::max(bar->height(), bar->sizeHint().height());
  bar->setGeometry(0, window->height() - height, window->width(), height);
}

// ---- grid ------------------------------------------------------------------------------

void ShowGridHeader(Control& c) {
  static_cast<QTableView*>(c.widget)->horizontalHeader()->setVisible(c.grid->GridRows() > 0);
}

void AfterGridReset(Control& c) {
  auto* view = static_cast<QTableView*>(c.widget);
  // A width kept for a column the refilled grid lacks is skipped, but it stays stored for a later
  // refill.
  for (auto [column, width] : c.columnWidths) {
    if (column < c.grid->GridColumns()) view->setColumnWidth(column, width);
  }
  ShowGridHeader(c);
}

// ---- HTML view -------------------------------------------------------------------------

std::string HtmlViewText(const Control& c) {
  return ToGbk(HtmlPageText(static_cast<QTextBrowser*>(c.widget)));
}

}  // namespace platform::qt
