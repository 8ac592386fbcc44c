#include "platform/ui/progressive_html.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Qt imports and lays out about 4,000 table rows a second here, the whole table at once:
// 20,000 rows froze the window for 8 s. A slice of 100 rows takes about 25 ms.
constexpr qsizetype kRowsAtOnce = 200;
constexpr qsizetype kRowsPerSlice = 100;

bool TagAt(const QString& html, qsizetype at, QLatin1StringView name) {
  const qsizetype after = at + name.size();
  if (after >= html.size()) return false;
  if (QStringView(html).mid(at, name.size()).compare(name, Qt::CaseInsensitive) != 0) return false;
  const QChar next = html[after];
  return next == u'>' || next == u'/' || next.isSpace();
}

// Where the page's one table starts its rows and ends, and where each row starts.
struct TableRows {
  qsizetype contentStart = -1;  // just after the table's start tag
  qsizetype end = -1;           // where "</table" starts
  QList<qsizetype> rows;        // where each "<tr" starts
};

// False for a page without a table or with more than one (nested ones included).
bool FindTableRows(const QString& html, TableRows& table) {
  for (qsizetype i = html.indexOf(u'<'); i >= 0; i = html.indexOf(u'<', i + 1)) {
    if (QStringView(html).mid(i, 4) == u"<!--") {
      i = html.indexOf(u"-->", i + 4);
      if (i < 0) return false;
      continue;
    }
    if (TagAt(html, i, QLatin1StringView("<table"))) {
      if (table.contentStart >= 0) return false;
      const qsizetype close = html.indexOf(u'>', i);
      if (close < 0) return false;
      table.contentStart = close + 1;
      i = close;
    } else if (table.contentStart >= 0 && table.end < 0) {
      if (TagAt(html, i, QLatin1StringView("</table")))
        table.end = i;
      else if (TagAt(html, i, QLatin1StringView("<tr")))
        table.rows.push_back(i);
    }
  }
  return table.contentStart >= 0 && table.end >= 0;
}

QTextTable* LastTable(QTextDocument* document) {
  const QList<QTextFrame*> frames = document->rootFrame()->childFrames();
  for (auto it = frames.crbegin(); it != frames.crend(); ++it)
    if (auto* table = qobject_cast<QTextTable*>(*it)) return table;
  return nullptr;
}

// The rows still to append to a browser; a child of the browser while any are left.
class PendingHtml : public QObject {
  Q_OBJECT

 public:
  PendingHtml(QTextBrowser* browser, QString html, TableRows table, qsizetype next)
      : QObject(browser),
        browser_(browser),
        html_(std::move(html)),
        table_(std::move(table)),
        next_(next) {
    table_.rows.push_back(table_.end);  // the end of the last row
    if (QTextTable* first = LastTable(browser->document()))
      widths_ = first->format().columnWidthConstraints();
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (!AppendSlice()) Drop(browser_, true);
    });
    timer_.start(0);
  }

  // Appends the next slice of rows as a table of its own; false when none was left.
  bool AppendSlice() {
    const qsizetype rows = table_.rows.size() - 1;
    if (next_ >= rows) return false;
    const qsizetype to = std::min(rows, next_ + kRowsPerSlice);
    const qsizetype from = table_.rows[next_];
    // The head, the style and the table's own start tag come again with every slice.
    QString slice = html_.left(table_.contentStart);
    slice.append(QStringView(html_).mid(from, table_.rows[to] - from));
    slice.append(QStringView(html_).mid(table_.end));
    // Imported apart from the view, where setting the columns costs no second layout.
    QTextDocument part;
    part.setDefaultFont(browser_->document()->defaultFont());
    part.setHtml(slice);
    if (QTextTable* added = LastTable(&part); added && !widths_.isEmpty()) {
      QTextTableFormat format = added->format();
      format.setColumnWidthConstraints(widths_);
      added->setFormat(format);
    }
    QTextCursor whole(&part);
    whole.select(QTextCursor::Document);
    QTextCursor cursor(browser_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertFragment(QTextDocumentFragment(whole));
    next_ = to;
    return true;
  }

  static PendingHtml* Of(QTextBrowser* browser) {
    return browser->findChild<PendingHtml*>(QString(), Qt::FindDirectChildrenOnly);
  }

  // Forgets the rows still pending. From its own timeout the object cannot delete itself at
  // once; there it lets go of the page and goes when the event loop next runs.
  static void Drop(QTextBrowser* browser, bool fromTimeout = false) {
    if (PendingHtml* pending = Of(browser)) {
      if (!fromTimeout) {
        delete pending;
        return;
      }
      pending->timer_.stop();
      pending->html_.clear();
      pending->table_.rows.clear();
      pending->setParent(nullptr);
      pending->deleteLater();
    }
  }

 private:
  QTextBrowser* browser_;
  QString html_;
  TableRows table_;
  qsizetype next_;
  QList<QTextLength> widths_;
  QTimer timer_;
};

}  // namespace

void SetHtmlProgressively(QTextBrowser* browser, const QString& html) {
  PendingHtml::Drop(browser);
  TableRows table;
  if (!FindTableRows(html, table) || table.rows.size() <= kRowsAtOnce) {
    browser->setHtml(html);
    return;
  }
  // A view nobody edits: no undo history for the slices.
  browser->document()->setUndoRedoEnabled(false);
  QString first = html.left(table.rows[kRowsPerSlice]);
  first.append(QStringView(html).mid(table.end));
  browser->setHtml(first);
  new PendingHtml(browser, html, std::move(table), kRowsPerSlice);
}

void FinishPendingHtml(QTextBrowser* browser) {
  if (PendingHtml* pending = PendingHtml::Of(browser)) {
    while (pending->AppendSlice()) {
    }
    PendingHtml::Drop(browser);
  }
}

void CancelPendingHtml(QTextBrowser* browser) { PendingHtml::Drop(browser); }

}  // namespace platform

#include "progressive_html.moc"
