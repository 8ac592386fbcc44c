// Shows a page whose one table holds many rows a slice of rows at a time, so that the
// window stays responsive while Qt's rich-text engine imports and lays out the rest.
#pragma once

class QString;
class QTextBrowser;

namespace platform {

// Shows `html` in `browser`. A page with one table of more than a few hundred rows shows
// its first rows at once; the other rows follow, a slice whenever the event loop is idle,
// as further tables with the first table's column widths. Any other page is set whole.
void SetHtmlProgressively(QTextBrowser* browser, const QString& html);
// Appends every row still pending at once, for readers of the whole text.
void FinishPendingHtml(QTextBrowser* browser);
// Drops the rows still pending, before the view is given other content.
void CancelPendingHtml(QTextBrowser* browser);

}  // namespace platform
