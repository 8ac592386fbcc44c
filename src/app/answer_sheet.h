// The hand-in: the HTML answer sheet with the score, shown in the practice window and
// copied to the desktop.
#pragma once

#include <string>
#include <vector>

#include "app/globals.h"

namespace platform {
class Window;
}

namespace app {

struct AnswerSheet {
  std::string html;  // GBK, charset gb2312 declared, no byte-order mark
  int score = 0;     // one point per right answer
};

// The sheet of the questions in practice order. Bank texts are HTML-escaped so that the
// sheet shows them as the practice window does, as plain text.
AnswerSheet BuildAnswerSheet(const std::vector<QuestionRecord>& questions);
// "得分为 【   n   】 分" (GBK).
std::string ScoreLine(int score);
// &, < and > as entities; every other byte unchanged.
std::string EscapeHtml(const std::string& text);

// Shows the sheet in the practice window's HTML view at its hand-in size.
// A stray "</p>" between the options breaks the line there, as in a browser.
void ShowSheetInView(platform::Window& practice, std::string html);

// Click handler of the practice window's hand-in button.
void OnHandInClicked(platform::Window& practice);

}  // namespace app
