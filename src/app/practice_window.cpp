// The practice window: opening, question display, number labels in pages, navigation.
#include "app/practice_window.h"

#include <algorithm>
#include <map>

#include "app/answer_sheet.h"
#include "app/bank_editor_window.h"
#include "app/globals.h"
#include "app/practice_window_internal.h"
#include "app/text_rules.h"
#include "forms/practice_form.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/ui/ui.h"

namespace app {

using platform::Window;

namespace practice {

namespace {

// Windows are keyed by their address. The map is a function-local static, so it is built on first
// use.
std::map<Window*, WindowState>& States() {
  static std::map<Window*, WindowState> states;
  return states;
}

}  // namespace

// operator[] makes a default state on first use: empty slot vectors and timerId 0.
WindowState& StateOf(Window& window) { return States()[&window]; }
WindowState* FindState(Window& window) {
  auto it = States().find(&window);
  return it == States().end() ? nullptr : &it->second;
}
// OnDestroying calls this, so a later window created at the same address starts with a fresh
// state.
void ForgetState(Window& window) { States().erase(&window); }

// Gives 0 when Questions is null.
std::int32_t QuestionCount() {
  return Questions ? static_cast<std::int32_t>(Questions->size()) : 0;
}

namespace {

// This control is the model that every number label is copied from. The mouse handler is also
// bound to it.
constexpr const char* kModel = "复制标签";
// kRadios and kBoxes share indexes, so option i is written to both radio i and box i.
const char* const kRadios[] = {"A", "B", "C", "D", "E", "F"};
const char* const kBoxes[] = {"AA", "BB", "CC", "DD", "EE", "FF"};

std::int32_t LabelCount() {
  return NumberLabels ? static_cast<std::int32_t>(NumberLabels->size()) : 0;
}

// Slot 0 is named "编号标签1", so names count from 1.
std::string SlotName(int slot) { return "编号标签" + std::to_string(slot + 1); }

// Pages of kLabelsPerPage labels; a whole page of labels still opens a further, empty page.
std::int32_t PagesFor(std::int32_t labels) {
  // Examples: 250 labels give (250 - 50) / 100 + 1 = 3 pages, 200 give 3, and 0 give 1.
  return (labels - labels % kLabelsPerPage) / kLabelsPerPage + 1;
}

// Only properties that differ from the cached look in slotLook are sent to the control, and then
// the cache is updated. The cache must therefore match what the control really shows.
void ApplyLook(Window& window, WindowState& state, int slot, const NumberLabel& look) {
  NumberLabel& now = state.slotLook[slot];
  const std::string name = SlotName(slot);
  if (now.border != look.border) window.SetBorder(name, look.border);
  if (now.textColour != look.textColour) window.SetTextColour(name, look.textColour);
  if (now.backColour != look.backColour) window.SetBackColour(name, look.backColour);
  now = look;
}

// Gives the label controls the numbers and looks of the questions on CurrentPage.
void DrawPage(Window& window) {
  WindowState& state = StateOf(window);
  const std::int32_t n = LabelCount();
  // Only slots that already exist are walked. BuildNumberLabels sets how many there are.
  for (int slot = 0; slot < static_cast<int>(state.slotQuestion.size()); ++slot) {
    // Example: slot 0 on page 2 shows question 101.
    const std::int32_t k = (CurrentPage - 1) * kLabelsPerPage + slot + 1;
    const std::string name = SlotName(slot);
    if (k <= n) {
      if (state.slotQuestion[slot] != k) {
        const std::string number = std::to_string(k);
        window.SetTag(name, number);
        window.SetText(name, number);
        // A slot at -1 (never drawn) or 0 (hidden) has to be made visible. A slot already showing
        // a number is visible already.
        if (state.slotQuestion[slot] <= 0) window.SetVisible(name, true);
        state.slotQuestion[slot] = k;
      }
      // The look is applied even when the number has not changed, because the border in
      // NumberLabels may have changed since the last draw.
      ApplyLook(window, state, slot, (*NumberLabels)[k - 1]);
    } else if (state.slotQuestion[slot] != 0) {
      window.SetVisible(name, false);
      state.slotQuestion[slot] = 0;
    }
  }
}

std::string PageText() { return std::to_string(CurrentPage) + "/" + std::to_string(PageCount); }

void BuildNumberLabels(Window& window) {
  // Sized from the questions actually loaded: the row count of a query without rows is -1.
  const std::int32_t n = QuestionCount();
  NumberLabel model;
  model.border = window.Border(kModel);
  model.textColour = window.TextColour(kModel);
  model.backColour = window.BackColour(kModel);
  // Every label's look is reset to the model's border and colours, which drops any earlier marks.
  NumberLabels->assign(static_cast<std::size_t>(n), model);
  CurrentPage = 1;
  PageCount = PagesFor(n);

  WindowState& state = StateOf(window);
  // There are at most 100 slots. With no questions there are none.
  const int slots = std::min<std::int32_t>(n, kLabelsPerPage);
  const platform::Rect place = window.Geometry(kModel);
  // The loop starts at the existing count, so a second build only adds the controls still missing.
  // It never copies a control twice.
  for (int slot = static_cast<int>(state.slotQuestion.size()); slot < slots; ++slot) {
    const std::string name = SlotName(slot);
    window.CopyControl(kModel, name);
    // Labels sit 25 to a row, 31 apart. Slot 27 is at column 2, row 1, so its offset is (+62,
    // +31).
    window.SetGeometry(name,
                       {place.x + (slot % kLabelsPerRow) * kLabelPitch,
                        place.y + (slot / kLabelsPerRow) * kLabelPitch, place.width, place.height});
    // -1 makes DrawPage give the slot its number and show it.
    state.slotQuestion.push_back(-1);
    state.slotLook.push_back(model);
  }
  // The model lies under the first label of every page; on an empty page it would offer a
  // question that page does not hold.
  window.SetVisible(kModel, false);
  DrawPage(window);
}

void ResetNumberLabels(Window& window) {
  // Border 2 is put back on every question, but only the current page's controls are redrawn.
  for (NumberLabel& label : *NumberLabels) label.border = 2;
  DrawPage(window);
}

void SinkNumberLabel(Window& window, std::int32_t k) {
  if (k < 1 || k > LabelCount()) return;
  (*NumberLabels)[k - 1].border = 1;
  RefreshNumberLabel(window, k);
}

void UncheckRadios(Window& window) {
  for (const char* radio : kRadios) window.SetChecked(radio, false);
}

// did "2" through "5" shows that many controls. Any other did, including "6" and "", shows all
// six.
void ShowOptions(Window& window, const char* const (&controls)[6], const std::string& did) {
  int shown = 6;
  if (did == "2") shown = 2;
  if (did == "3") shown = 3;
  if (did == "4") shown = 4;
  if (did == "5") shown = 5;
  for (int i = 0; i < 6; ++i) window.SetVisible(controls[i], i < shown);
}

std::string ShownAnswerOrOff(Window& window) {
  // ShownCorrectAnswer is the global that ReadQuestion last filled.
  return window.Checked("显示正确答案") ? ShownCorrectAnswer : platform::Gbk("关");
}

void ShowQuestion(Window& window, std::int32_t k) {
  // For k out of range nothing changes, and the question shown before stays on screen.
  if (k < 1 || k > QuestionCount()) return;
  // Captions and box checks are cleared first, so a question with fewer options keeps nothing from
  // the one before.
  for (int i = 0; i < 6; ++i) {
    window.SetText(kRadios[i], "");
    window.SetText(kBoxes[i], "");
    window.SetChecked(kBoxes[i], false);
  }
  window.SetText("id标签", std::to_string(k));

  std::string title, tmnr, did, type, error, chosen;
  // This also sets the globals ShownCorrectAnswer and ShownQuestionId.
  ReadQuestion(k, title, tmnr, ShownCorrectAnswer, ShownQuestionId, did, type, error, chosen);
  // error "0" selects the first text. Any other value selects the second.
  window.SetText("透明标签13",
                 platform::Gbk(error == "0" ? "☆未收藏（点击收藏）" : "★已收藏（点击取消）"));
  window.SetText("Titlexb", title);
  ShownQuestionType = type;

  // Type "0" uses the radios, "1" the boxes, and "2" only radios A and B with √ and ×. Any other
  // type changes no visibility.
  if (type == "0") {
    for (const char* box : kBoxes) window.SetVisible(box, false);
    ShowOptions(window, kRadios, did);
    // All six radios take part, so an answer "E" or "F" comes back like any other.
    for (const char* radio : kRadios) {
      // The stored answer is matched against each radio's tag, which restores an earlier pick.
      if (window.Tag(radio) == chosen) window.SetChecked(radio, true);
    }
  } else if (type == "1") {
    for (const char* radio : kRadios) window.SetVisible(radio, false);
    ShowOptions(window, kBoxes, did);
  } else if (type == "2") {
    for (const char* box : kBoxes) window.SetVisible(box, false);
    for (int i = 0; i < 6; ++i) window.SetVisible(kRadios[i], i < 2);
    window.SetText("A", platform::Gbk("√"));
    window.SetText("B", platform::Gbk("×"));
  }

  window.SetText("透明标签6", chosen);
  window.SetText("透明标签7", ShownAnswerOrOff(window));
  window.SetText("透明标签11",
                 platform::Gbk("题库编号：【 ") + ShownQuestionId + platform::Gbk(" 】"));

  // Type "2" keeps its √ and × captions.
  if (type != "2") {
    // Example: tmnr "a|b|c" gives captions " a", " b" and " c". A single piece sets no captions,
    // and pieces past six are ignored.
    const std::vector<std::string> pieces = SplitText(tmnr, "|");
    if (pieces.size() >= 2) {
      const std::size_t count = std::min<std::size_t>(pieces.size(), 6);
      for (std::size_t i = 0; i < count; ++i) {
        std::string caption = " ";
        caption += ReplaceAll(pieces[i], "\r\n", "");
        window.SetText(kRadios[i], caption);
        window.SetText(kBoxes[i], caption);
      }
    }
  }
}

void OnNumberLabelMouseDown(Window& window, const platform::ControlEvent& event) {
  ResetNumberLabels(window);
  const std::int32_t k = TextToInteger(window.Text(event.control));
  // The model is not a slot, so its border is set directly rather than through NumberLabels.
  if (event.control == kModel) {
    window.SetBorder(kModel, 1);
  } else {
    SinkNumberLabel(window, k);
  }
  UncheckRadios(window);
  // When k is out of range, the labels are already reset and the radios unchecked, but the
  // question and CurrentQuestion stay as they were.
  if (k < 1 || k > QuestionCount()) return;
  ShowQuestion(window, k);
  CurrentQuestion = k;
}

void OnNextQuestionClicked(Window& window) {
  ResetNumberLabels(window);
  UncheckRadios(window);
  // CurrentQuestion can only move one step per click.
  ++CurrentQuestion;
  if (CurrentQuestion <= LabelCount()) {
    ShowQuestion(window, CurrentQuestion);
    SinkNumberLabel(window, CurrentQuestion);
  } else {
    // Past the last question, it is held at the last one and shown again.
    CurrentQuestion = LabelCount();
    ShowQuestion(window, CurrentQuestion);
    platform::ShowMessage(platform::Gbk("亲！已经是最后一题了，是不是搞错了啊。"), 64,
                          platform::Gbk("提示"));
  }
}

void OnPreviousQuestionClicked(Window& window) {
  ResetNumberLabels(window);
  UncheckRadios(window);
  --CurrentQuestion;
  if (CurrentQuestion >= 1) {
    ShowQuestion(window, CurrentQuestion);
    SinkNumberLabel(window, CurrentQuestion);
  } else {
    // Before the first question, it is held at 1 and shown again.
    CurrentQuestion = 1;
    ShowQuestion(window, CurrentQuestion);
    platform::ShowMessage(platform::Gbk("亲！已经是第一题了，是不是搞错了啊。"), 64,
                          platform::Gbk("提示"));
  }
}

void OnPreviousPageClicked(Window& window) {
  if (CurrentPage >= 2) {
    --CurrentPage;
    DrawPage(window);
  } else {
    platform::ShowMessage(platform::Gbk("到头了！"), 0);
  }
  // The page text is rewritten even when the page did not change.
  window.SetText("标签1", PageText());
}

void OnNextPageClicked(Window& window) {
  // The page count is worked out again from LabelCount here instead of read from PageCount.
  if (CurrentPage + 1 <= PagesFor(LabelCount())) {
    ++CurrentPage;
    DrawPage(window);
  } else {
    platform::ShowMessage(platform::Gbk("到头了！"), 0);
  }
  window.SetText("标签1", PageText());
}

void OnBankManagementClicked(Window&) { OpenBankEditor(); }

void OnCreated(Window& window) {
  // This must be set before any navigation, which starts from CurrentQuestion.
  CurrentQuestion = 1;
  BuildNumberLabels(window);
  window.SetText("透明标签1", UserNumber);
  window.SetText("透明标签2", UserIdentity);
  // The bank-management button is shown only when the user number equals the one from config.ini.
  window.SetVisible("题库管理按钮", UserNumber == AdministratorUserNumber());
  // The toolkit builds the parts empty; the first one carries the form's caption.
  window.SetPartText("状态条", 0, platform::Gbk(" 当前操作员："));
  window.SetPartText("状态条", 1, UserNumber);
  ShowQuestion(window, 1);
  StartCountdown(window);
  // Every box gets the background of "外形框1".
  const std::uint32_t fill = window.BackColour("外形框1");
  for (const char* box : kBoxes) window.SetBackColour(box, fill);
  window.SetText("标签1", PageText());
}

void OnDestroying(Window& window) {
  platform::RemoveFile(RunDirectory + "/temp.htm");
  StopCountdown(window);
  // The state is dropped last, after StopCountdown, which may still need it.
  ForgetState(window);
}

void BindNavigationHandlers(Window& window) {
  // The outer lambda uses window only while binding. Each bound handler captures only the function
  // pointer and gets its window from the event.
  auto clicked = [&window](const char* control, void (*handler)(Window&)) {
    window.Bind(control, platform::kClicked,
                [handler](Window& w, const platform::ControlEvent&) { handler(w); });
  };
  clicked("下一题", &OnNextQuestionClicked);
  clicked("上一题", &OnPreviousQuestionClicked);
  clicked("按钮3", &OnPreviousPageClicked);
  clicked("按钮4", &OnNextPageClicked);
  clicked("交卷", &OnHandInClicked);
  clicked("题库管理按钮", &OnBankManagementClicked);
  window.Bind(kModel, platform::kLeftMousePressed, &OnNumberLabelMouseDown);
}

}  // namespace

// The slot comes from k, so k = 205 maps to slot 4. It is drawn only when that slot is showing k
// right now, that is, when k's page is shown.
void RefreshNumberLabel(Window& window, std::int32_t k) {
  if (k < 1 || k > LabelCount()) return;
  WindowState& state = StateOf(window);
  const int slot = (k - 1) % kLabelsPerPage;
  if (slot < static_cast<int>(state.slotQuestion.size()) && state.slotQuestion[slot] == k) {
    ApplyLook(window, state, slot, (*NumberLabels)[k - 1]);
  }
}

}  // namespace practice

void ReadQuestion(std::int32_t k, std::string& Title, std::string& Tmnr, std::string& Answer,
                  std::string& id, std::string& did, std::string& type, std::string& error,
                  std::string& chosen) {
  // at() throws std::out_of_range for a k outside the questions. Questions must not be null.
  const QuestionRecord& q = Questions->at(static_cast<std::size_t>(k - 1));
  Title = q.Title;
  Tmnr = q.Tmnr;
  Answer = q.Answer;
  id = q.id;
  did = q.did;
  chosen = q.Chosen;
  type = q.type;
  error = q.error;
}

std::string NumberLabelControlName(std::int32_t k) {
  // Questions 5, 105 and 205 all map to "编号标签5".
  return practice::SlotName((k - 1) % practice::kLabelsPerPage);
}

std::string AdministratorUserNumber() {
  // "806402" is returned when the file or the key is missing.
  return platform::ReadIniString(RunDirectory + "/config.ini", "nev", "admin", "806402");
}

platform::Window* OpenPracticeWindow() {
  Window* window = platform::CreateWindowFromForm(forms::PracticeWindowForm());
  // A failed creation returns null and binds nothing.
  if (!window) return nullptr;
  window->OnCreated(&practice::OnCreated);
  window->OnDestroying(&practice::OnDestroying);
  practice::BindNavigationHandlers(*window);
  practice::BindAnsweringHandlers(*window);
  practice::BindFavouriteHandler(*window);
  // All handlers are bound before the window is shown.
  window->Show();
  return window;
}

}  // namespace app
