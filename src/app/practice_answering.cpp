// The practice window's answering: option clicks, marking of the number labels, the
// correct-answer controls and the font size.
#include <utility>

#include "app/globals.h"
#include "app/practice_window_internal.h"
#include "platform/core/text.h"
#include "platform/ui/ui.h"

namespace app::practice {

using platform::Window;

namespace {

// In 0x00BBGGRR, a right answer's number label gets red text on green, and a wrong one yellow text
// on red.
constexpr std::uint32_t kRightText = 0x0000FF;
constexpr std::uint32_t kRightBack = 0x00FF00;
constexpr std::uint32_t kWrongText = 0x00FFFF;
constexpr std::uint32_t kWrongBack = 0x0000FF;

// The radios serve single choice and true/false, and the boxes serve multiple choice. kBoxes[i]
// stands for the i-th letter in CollectMultiAnswer.
const char* const kRadios[] = {"A", "B", "C", "D", "E", "F"};
const char* const kBoxes[] = {"AA", "BB", "CC", "DD", "EE", "FF"};

std::string ShownAnswerOrOff(Window& window) {
  // When the checkbox is clear, the label shows the fixed "off" text, not the answer.
  return window.Checked("显示正确答案") ? ShownCorrectAnswer : platform::Gbk("关");
}

void OnOptionClicked(Window& window, const std::string& radio) {
  // A single choice records the radio's tag, and true/false records the radio's visible text. For
  // any other type, a radio click records nothing.
  if (ShownQuestionType == "0") RecordAnswer(window, window.Tag(radio));
  if (ShownQuestionType == "2") RecordAnswer(window, window.Text(radio));
  if (ShownQuestionType == "1") RecordAnswer(window, CollectMultiAnswer(window));
}

void OnMultiOptionClicked(Window& window) {
  if (ShownQuestionType == "1") RecordAnswer(window, CollectMultiAnswer(window));
}

void OnOptionAClicked(Window& window) { OnOptionClicked(window, "A"); }
void OnOptionBClicked(Window& window) { OnOptionClicked(window, "B"); }
void OnOptionCClicked(Window& window) { OnOptionClicked(window, "C"); }
void OnOptionDClicked(Window& window) { OnOptionClicked(window, "D"); }
void OnOptionEClicked(Window& window) { OnOptionClicked(window, "E"); }
void OnOptionFClicked(Window& window) { OnOptionClicked(window, "F"); }
// Each box records the answer the six boxes form after the click.
void OnMultiOptionAClicked(Window& window) { OnMultiOptionClicked(window); }
void OnMultiOptionBClicked(Window& window) { OnMultiOptionClicked(window); }
void OnMultiOptionCClicked(Window& window) { OnMultiOptionClicked(window); }
void OnMultiOptionDClicked(Window& window) { OnMultiOptionClicked(window); }
void OnMultiOptionEClicked(Window& window) { OnMultiOptionClicked(window); }
void OnMultiOptionFClicked(Window& window) { OnMultiOptionClicked(window); }

// The correction button shows the correct answer whether or not the checkbox is ticked.
void OnShowAnswerClicked(Window& window) { window.SetText("透明标签7", ShownCorrectAnswer); }

void OnShowCorrectAnswerClicked(Window& window) {
  window.SetText("透明标签7", ShownAnswerOrOff(window));
}

// The sizes are absolute. Every option control and the question text follow the buttons,
// so the options of every type and count keep one size.
void SetQuestionFontSize(Window& window, int points) {
  // Every radio and box gets the size, whichever set is showing at the time.
  for (const char* radio : kRadios) window.SetFontSize(radio, points);
  for (const char* box : kBoxes) window.SetFontSize(box, points);
  window.SetFontSize("Titlexb", points);
}

void OnLargerFontClicked(Window& window) { SetQuestionFontSize(window, 14); }
void OnSmallerFontClicked(Window& window) { SetQuestionFontSize(window, 12); }

}  // namespace

std::string CollectMultiAnswer(Window& window) {
  static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F"};
  std::string answer;
  // Letters are added in A..F order, whatever the click order, so ticking D and then A gives "AD".
  // The answer is compared exactly with ShownCorrectAnswer, so that must list its letters in the
  // same order.
  for (int i = 0; i < 6; ++i) {
    if (window.Checked(kBoxes[i])) answer += kLetters[i];
  }
  return answer;
}

void StoreChosenAnswer(const std::string& answer, std::int32_t k) {
  // k is 1-based, and an index outside the loaded questions is ignored.
  if (k < 1 || k > QuestionCount()) return;
  (*Questions)[static_cast<std::size_t>(k - 1)].Chosen = answer;
}

std::int32_t RecordAnswer(Window& window, const std::string& answer) {
  // The answer is stored before the labels change, so the question keeps the last answer given.
  // Clearing every box records "" and marks the label wrong, unless the correct answer is "" too.
  StoreChosenAnswer(answer, CurrentQuestion);
  window.SetText("透明标签6", answer);
  window.SetText("透明标签7", ShownAnswerOrOff(window));
  const bool right = answer == ShownCorrectAnswer;
  // The label is only recoloured when the label list exists and covers CurrentQuestion. The return
  // value still reports right (1) or wrong (0).
  if (NumberLabels && CurrentQuestion >= 1 &&
      CurrentQuestion <= static_cast<std::int32_t>(NumberLabels->size())) {
    NumberLabel& label = (*NumberLabels)[static_cast<std::size_t>(CurrentQuestion - 1)];
    label.backColour = right ? kRightBack : kWrongBack;
    label.textColour = right ? kRightText : kWrongText;
    RefreshNumberLabel(window, CurrentQuestion);
  }
  return right ? 1 : 0;
}

void BindAnsweringHandlers(Window& window) {
  using Handler = void (*)(Window&);
  // Each control name is bound to its click handler. The lambda captures a plain function pointer,
  // so the table can go out of scope after binding.
  const std::pair<const char*, Handler> handlers[] = {
      {"A", &OnOptionAClicked},           {"B", &OnOptionBClicked},
      {"C", &OnOptionCClicked},           {"D", &OnOptionDClicked},
      {"E", &OnOptionEClicked},           {"F", &OnOptionFClicked},
      {"AA", &OnMultiOptionAClicked},     {"BB", &OnMultiOptionBClicked},
      {"CC", &OnMultiOptionCClicked},     {"DD", &OnMultiOptionDClicked},
      {"EE", &OnMultiOptionEClicked},     {"FF", &OnMultiOptionFClicked},
      {"纠错按钮", &OnShowAnswerClicked}, {"显示正确答案", &OnShowCorrectAnswerClicked},
      {"按钮1", &OnLargerFontClicked},    {"按钮2", &OnSmallerFontClicked},
  };
  for (const auto& [control, handler] : handlers) {
    window.Bind(control, platform::kClicked,
                [handler](Window& w, const platform::ControlEvent&) { handler(w); });
  }
}

}  // namespace app::practice
