// The hand-in: the HTML answer sheet with the score, shown in the practice window and
// copied to the desktop.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "platform/ui/ui.h"

namespace app {

struct AnswerSheet {
  std::string html;  // GBK, charset gb2312 declared, no byte-order mark
  int score = 0;     // one point per right answer
};

// The sheet of the questions in practice order. Bank texts are HTML-escaped so that the
// sheet shows them as the practice window does, as plain text.
AnswerSheet BuildAnswerSheet(const std::vector<QuestionRecord>& questions);
// The same page handed to `write` in pieces of a few hundred kilobytes, in order, as it is
// built, so that it is never held whole; `rows` gets where the table's rows lie in it.
// Answers the score.
int WriteAnswerSheet(const std::vector<QuestionRecord>& questions,
                     const std::function<void(std::string_view)>& write,
                     platform::HtmlTableRows& rows);
// "得分为 【   n   】 分" (GBK).
std::string ScoreLine(int score);
// &, < and > as entities; every other byte unchanged.
std::string EscapeHtml(const std::string& text);

// Shows the sheet written to `path` in the practice window's HTML view at its hand-in size;
// `rows` as WriteAnswerSheet gave them. A stray "</p>" between the options breaks the line
// there, as in a browser.
void ShowSheetInView(platform::Window& practice, const std::string& path,
                     platform::HtmlTableRows rows);

// Click handler of the practice window's hand-in button.
void OnHandInClicked(platform::Window& practice);

}  // namespace app
