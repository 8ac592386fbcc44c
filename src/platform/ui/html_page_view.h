// The HTML view's pages. A page of one table with many rows, as the answer sheet is (a head,
// rows of one shape, a tail), is shown by a view of its own that lays out only the rows on
// screen, so showing it, scrolling through it and its memory do not grow with its rows.
#pragma once

#include <string>

#include "platform/ui/ui.h"

class QString;
class QTextBrowser;

namespace platform {

// Shows the GBK page `gbkHtml` in `browser`, decoded by our own conversion. A "</p>" that
// closes no paragraph breaks the line, as browsers show it. A page with one table of more
// than a few hundred rows is shown by the row view over the browser: every row can be
// scrolled to at once; the page is kept as GBK bytes and a row is decoded and laid out
// when it comes on screen. Any other page is set in the browser whole.
void ShowHtmlPage(QTextBrowser* browser, std::string gbkHtml);
// Shows the page in the file `path` as ShowHtmlPage does, its table's rows where `rows`
// says. A page of many rows is not read whole: the file is kept open (its name is not used
// again, so it may be removed) and each row read as it comes on screen. Bytes that cannot
// be read are not shown.
void ShowHtmlPageFile(QTextBrowser* browser, const std::string& path, HtmlTableRows rows);
// The plain text of the page shown, every row included.
QString HtmlPageText(QTextBrowser* browser);
// Drops the row view, before the browser is given other content.
void DropHtmlPage(QTextBrowser* browser);

}  // namespace platform
