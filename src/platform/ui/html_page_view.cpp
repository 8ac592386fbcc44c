#include "platform/ui/html_page_view.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QList>
#include <QPainter>
#include <QScrollBar>
#include <QString>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/files.h"
#include "platform/ui/qt_bridge.h"

namespace platform {
namespace {

using qt::FromGbk;

// Qt's rich-text engine imports and lays out a whole table at once, a few hundred
// microseconds a row: a page of up to this many rows is set whole.
constexpr std::size_t kRowsSetWhole = 200;
// Rows kept laid out beyond those on screen, so that scrolling back and forth stays cheap.
constexpr std::size_t kRowsKept = 200;
// Rows decoded into one document when the whole text is read.
constexpr std::size_t kRowsPerTextSlice = 500;

// The tag `name` (lower case, with its "<") at `at`, followed by ">", "/" or a blank. The
// bytes of a tag lie below 0x80 and are never the second byte of a GBK character.
bool TagAt(std::string_view html, std::size_t at, std::string_view name) {
  const std::size_t after = at + name.size();
  if (after >= html.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = html[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != name[i]) return false;
  }
  const char next = html[after];
  return next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n';
}

// Where the page's one table starts its rows and ends, and where each row starts.
struct TableRows {
  std::size_t contentStart = std::string::npos;  // just after the table's start tag
  std::size_t end = std::string::npos;           // where "</table" starts
  std::vector<std::size_t> rows;                 // where each "<tr" starts, then `end`
};

// False for a page without a table or with more than one (nested ones included).
bool FindTableRows(std::string_view html, TableRows& table) {
  const char* const data = html.data();
  for (const void* hit = std::memchr(data, '<', html.size()); hit;) {
    const std::size_t i = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    std::size_t next = i + 1;
    if (html.compare(i, 4, "<!--") == 0) {
      next = html.find("-->", i + 4);
      if (next == std::string_view::npos) return false;
    } else if (TagAt(html, i, "<table")) {
      if (table.contentStart != std::string::npos) return false;
      const std::size_t close = html.find('>', i);
      if (close == std::string_view::npos) return false;
      table.contentStart = next = close + 1;
    } else if (table.contentStart != std::string::npos && table.end == std::string::npos) {
      if (TagAt(html, i, "</table"))
        table.end = i;
      else if (TagAt(html, i, "<tr"))
        table.rows.push_back(i);
    }
    hit = next < html.size() ? std::memchr(data + next, '<', html.size() - next) : nullptr;
  }
  if (table.contentStart == std::string::npos || table.end == std::string::npos) return false;
  table.rows.push_back(table.end);
  return true;
}

// `html` with every "</p>" that closes no "<p" replaced by "<br />". Qt drops such an end
// tag; a browser starts a new paragraph there.
std::string BreakStrayParagraphEnds(std::string_view html) {
  std::string out;
  out.reserve(html.size() + html.size() / 16);
  bool open = false;
  std::size_t copied = 0;
  for (std::size_t i = html.find('<'); i != std::string_view::npos; i = html.find('<', i + 1)) {
    if (TagAt(html, i, "<p")) {
      open = true;
    } else if (TagAt(html, i, "</p")) {
      if (open) {
        open = false;
      } else if (html.compare(i, 4, "</p>") == 0) {
        out.append(html, copied, i - copied);
        out += "<br />";
        copied = i + 4;
      }
    }
  }
  out.append(html, copied, std::string_view::npos);
  return out;
}

// The page's bytes: in memory, or read from its file as they are asked for.
class PageBytes {
 public:
  explicit PageBytes(std::string page) : page_(std::move(page)) {}
  explicit PageBytes(std::unique_ptr<FileReader> file) : file_(std::move(file)) {}

  // The bytes [begin, end), as far as they can be read.
  std::string Read(std::size_t begin, std::size_t end) const {
    if (end <= begin) return {};
    if (file_) return file_->Read(begin, end - begin);
    if (begin >= page_.size()) return {};
    return page_.substr(begin, end - begin);
  }
  std::string ReadToEnd(std::size_t begin) const {
    if (file_) return file_->ReadToEnd(begin);
    return begin < page_.size() ? page_.substr(begin) : std::string();
  }

 private:
  std::string page_;
  std::unique_ptr<FileReader> file_;
};

QTextTable* FirstTable(QTextDocument* document) {
  for (QTextFrame* frame : document->rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
  return nullptr;
}

// The page's rows, laid out a row at a time as they come on screen. The scroll bar counts
// rows: its value is the row at the top.
class RowView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  RowView(QTextBrowser* browser, PageBytes page, TableRows table)
      : QAbstractScrollArea(browser),
        browser_(browser),
        page_(std::move(page)),
        table_(std::move(table)) {
    setObjectName(QStringLiteral("html_page_rows"));
    setFrameShape(browser->frameShape());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there: a bar that comes and goes would change the width the rows wrap in.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    head_ = FromGbk(page_.Read(0, table_.contentStart));
    tail_ = FromGbk(page_.ReadToEnd(table_.end));
    margin_ = browser->document()->documentMargin();
    browser->installEventFilter(this);
    setGeometry(browser->rect());
    // The first row sets the columns of all: its widths go to every other row's table.
    if (QTextTable* first = FirstTable(Row(0).document.get()))
      widths_ = first->format().columnWidthConstraints();
    laidOut_.clear();
    UpdateScrollRange();
    show();
    raise();
  }

  std::size_t RowCount() const { return table_.rows.size() - 1; }

  QString PlainText() const {
    QString text;
    for (std::size_t from = 0; from < RowCount(); from += kRowsPerTextSlice) {
      const std::size_t to = std::min(RowCount(), from + kRowsPerTextSlice);
      QTextDocument part;
      part.setHtml(head_ + RowsHtml(from, to) + tail_);
      if (!text.isEmpty()) text += u'\n';
      text += part.toPlainText();
    }
    return text;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == browser_ && event->type() == QEvent::Resize) setGeometry(browser_->rect());
    return QAbstractScrollArea::eventFilter(watched, event);
  }

  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() != width_) laidOut_.clear();  // rows wrap anew
    UpdateScrollRange();
  }

  void scrollContentsBy(int, int) override { viewport()->update(); }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(viewport());
    const int height = viewport()->height();
    std::size_t row = static_cast<std::size_t>(std::max(0, verticalScrollBar()->value()));
    qreal y = margin_;
    int shown = 0;
    for (; row < RowCount() && y < height; ++row, ++shown) {
      const LaidOutRow& laid = Row(row);
      painter.save();
      painter.translate(0, y - laid.table.top());
      QAbstractTextDocumentLayout::PaintContext context;
      context.palette = palette();
      context.clip = laid.table;
      laid.document->documentLayout()->draw(&painter, context);
      painter.restore();
      y += laid.table.height() - laid.border;
    }
    verticalScrollBar()->setPageStep(std::max(1, shown - 1));
    Forget(static_cast<std::size_t>(verticalScrollBar()->value()));
  }

 private:
  struct LaidOutRow {
    std::unique_ptr<QTextDocument> document;
    QRectF table;      // the row's table in its document
    qreal border = 0;  // shared with the next row, as in one table
  };

  QString RowsHtml(std::size_t from, std::size_t to) const {
    return FromGbk(BreakStrayParagraphEnds(page_.Read(table_.rows[from], table_.rows[to])));
  }

  const LaidOutRow& Row(std::size_t row) {
    const int width = viewport()->width();
    if (width != width_) {
      laidOut_.clear();
      width_ = width;
    }
    auto found = laidOut_.find(row);
    if (found != laidOut_.end()) return found->second;
    LaidOutRow laid;
    laid.document = std::make_unique<QTextDocument>();
    QTextDocument& document = *laid.document;
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(browser_->document()->defaultFont());
    document.setDocumentMargin(margin_);
    document.setHtml(head_ + RowsHtml(row, row + 1) + tail_);
    document.setTextWidth(width);
    if (QTextTable* table = FirstTable(&document)) {
      if (row > 0 && !widths_.isEmpty()) {
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints(widths_);
        table->setFormat(format);
      }
      laid.table = document.documentLayout()->frameBoundingRect(table);
      laid.border = table->format().border();
    } else {
      laid.table = QRectF(QPointF(0, 0), document.size());
    }
    return laidOut_.emplace(row, std::move(laid)).first->second;
  }

  // Lets go of rows far from the top row.
  void Forget(std::size_t top) {
    if (laidOut_.size() <= 2 * kRowsKept) return;
    const std::size_t from = top > kRowsKept ? top - kRowsKept : 0;
    laidOut_.erase(laidOut_.begin(), laidOut_.lower_bound(from));
    laidOut_.erase(laidOut_.upper_bound(top + kRowsKept), laidOut_.end());
  }

  // The last top row is the one that shows the last rows down to the bottom: only the rows
  // of one screen at the end are laid out for it.
  void UpdateScrollRange() {
    const int height = viewport()->height();
    std::size_t top = RowCount();
    qreal used = margin_;
    while (top > 0) {
      const LaidOutRow& laid = Row(top - 1);
      if (used + laid.table.height() - laid.border > height) break;
      used += laid.table.height() - laid.border;
      --top;
    }
    const int last = static_cast<int>(std::min(top, RowCount() - 1));
    verticalScrollBar()->setRange(0, std::max(0, last));
    verticalScrollBar()->setSingleStep(1);
    viewport()->update();
  }

  QTextBrowser* browser_;
  PageBytes page_;  // GBK
  TableRows table_;
  QString head_, tail_;
  QList<QTextLength> widths_;
  qreal margin_ = 0;
  int width_ = -1;
  std::map<std::size_t, LaidOutRow> laidOut_;
};

RowView* RowViewOf(QTextBrowser* browser) {
  return browser->findChild<RowView*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

void ShowHtmlPage(QTextBrowser* browser, std::string gbkHtml) {
  DropHtmlPage(browser);
  TableRows table;
  if (!FindTableRows(gbkHtml, table) || table.rows.size() - 1 <= kRowsSetWhole) {
    browser->setHtml(FromGbk(BreakStrayParagraphEnds(gbkHtml)));
    return;
  }
  browser->clear();
  new RowView(browser, PageBytes(std::move(gbkHtml)), std::move(table));
}

void ShowHtmlPageFile(QTextBrowser* browser, const std::string& path, HtmlTableRows rows) {
  DropHtmlPage(browser);
  auto file = std::make_unique<FileReader>(path);
  const std::vector<std::size_t>& at = rows.rows;
  const bool ordered = !at.empty() && rows.contentStart <= at.front() && at.back() <= rows.end &&
                       std::is_sorted(at.begin(), at.end());
  if (!ordered || at.size() <= kRowsSetWhole) {
    // A small page, or rows not known: read whole and shown as any page.
    ShowHtmlPage(browser, file->ReadToEnd(0));
    return;
  }
  TableRows table;
  table.contentStart = rows.contentStart;
  table.end = rows.end;
  table.rows = std::move(rows.rows);
  table.rows.push_back(rows.end);
  browser->clear();
  new RowView(browser, PageBytes(std::move(file)), std::move(table));
}

QString HtmlPageText(QTextBrowser* browser) {
  if (RowView* rows = RowViewOf(browser)) return rows->PlainText();
  return browser->toPlainText();
}

void DropHtmlPage(QTextBrowser* browser) { delete RowViewOf(browser); }

}  // namespace platform

#include "html_page_view.moc"
