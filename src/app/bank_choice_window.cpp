/*
 * The main window's handlers. Load binds the count, order and "进入系统" controls. Entering opens the
 * chosen bank, attaches SharedRecordset to the connection, runs the statement built from the
 * checked types, favourites, order and count, and opens the exam entry window. A file-level
 * pointer keeps the loaded window, so exam windows can disable and later re-enable its "按钮1"
 * through it.
 */
#include "app/bank_choice_window.h"

#include "app/bank_discovery.h"
#include "app/exam_entry_window.h"
#include "app/globals.h"
#include "app/layout.h"
#include "app/text_rules.h"
#include "forms/bank_choice_form.h"
#include "platform/core/text.h"
#include "platform/ui/ui.h"

namespace app {
namespace {

// Null before Load and after Release; every use checks it first, so calls made once the window is
// gone do nothing.
platform::Window* current = nullptr;

bool IsExamWindow(const std::string& formName) {
  return formName == "ExamEntryWindow" || formName == "PracticeWindow";
}

// The type clause for the checked types, in the order of their type numbers.
std::string TypeClause(bool single, bool multiple, bool judge) {
  std::string clause;
  auto add = [&](bool on, const char* piece) {
    if (!on) return;
    if (!clause.empty()) clause += " or ";
    clause += piece;
  };
  // Pieces are joined in type order: single and judge checked give "type=0 or type=2". None
  // checked gives an empty clause, which OnEnterSystemClicked refuses before the statement is
  // built.
  add(single, "type=0");
  add(multiple, "type=1");
  add(judge, "type=2");
  return clause;
}

void ChooseLimitedCount(platform::Window& w) {
  w.SetChecked("单选框3", true);
  w.SetChecked("单选框4", false);
}

}  // namespace

std::string BuildQuestionQuery(platform::Window& w) {
  std::string sql = "SELECT * FROM KS_SJTK where (";
  const bool fav = !w.Checked("单选框5") && w.Checked("单选框6");
  // Favourites open a second parenthesis, closed by the "))" below. Favourites, multiple only and
  // random order give "SELECT * FROM KS_SJTK where (error=1 and(type=1)) ORDER BY RANDOM()".
  if (fav) sql += "error=1 and(";
  sql += TypeClause(w.Checked("选择框1"), w.Checked("选择框2"), w.Checked("选择框3"));
  if (RandomOrder == 1)
    sql += fav ? ")) ORDER BY RANDOM()" : ") ORDER BY RANDOM()";
  else
    sql += fav ? ")) ORDER BY id" : ") ORDER BY id";
  if (w.Checked("单选框3")) {
    const int n = TextToInteger(w.Text("编辑框1"));
    if (n >= 1) {
      // The parsed number, never the typed text: what follows the digits must not reach
      // the statement.
      sql += " limit " + std::to_string(n);
    } else {
      w.SetChecked("单选框3", false);
      w.SetChecked("单选框4", true);
      platform::ShowMessage(platform::Gbk("上限有误，将读取全部题目！"), 0);
    }
  }
  return sql;
}

void ExamWindowOpened(platform::Window& exam) {
  if (current) current->SetEnabled("按钮1", false);
  // The closing window is passed in so that it is not counted as a still-open exam window.
  exam.OnDestroying([](platform::Window& self) { RefreshEnterSystemButton(&self); });
}

void RefreshEnterSystemButton(const platform::Window* closing) {
  // The button comes back only when no other open window carries an exam form name.
  for (platform::Window* w : platform::OpenWindows())
    if (w != closing && w->IsOpen() && IsExamWindow(w->FormName())) return;
  if (current) current->SetEnabled("按钮1", true);
}

namespace BankChoiceWindow {

platform::Window* Load() {
  platform::Window* w = platform::CreateWindowFromForm(forms::BankChoiceForm());
  current = w;
  w->OnCreated(&OnCreated);
  w->OnDestroying(&OnDestroying);
  w->Bind("单选框4", platform::kClicked, [](platform::Window& x, auto&) { OnAllCountClicked(x); });
  w->Bind("单选框3", platform::kClicked, [](platform::Window& x, auto&) { OnLimitCountClicked(x); });
  w->Bind("编辑框1", platform::kGotFocus, [](platform::Window& x, auto&) { OnCountBoxFocused(x); });
  w->Bind("编辑框1", platform::kLeftMousePressed,
          [](platform::Window& x, auto&) { OnCountBoxMouseDown(x); });
  w->Bind("按钮1", platform::kClicked, [](platform::Window& x, auto&) { OnEnterSystemClicked(x); });
  w->Show();
  return w;
}

void OnCreated(platform::Window& w) {
  CaptureLayout(w, forms::BankChoiceForm());
  // Item values are BankList indices plus one; OnEnterSystemClicked subtracts one after a range
  // check.
  for (std::size_t i = 0; i < BankList->size(); ++i)
    w.AddItem("组合框1", (*BankList)[i].title, static_cast<int>(i + 1));
}

void Release(platform::Window& w) {
  // A window other than the one remembered changes nothing.
  if (current != &w) return;
  current = nullptr;
  ReleaseLayout();
}

void OnDestroying(platform::Window& w) {
  Release(w);
  platform::EndProgram(0);
}

void OnAllCountClicked(platform::Window& w) {
  w.SetEnabled("单选框1", true);
  w.SetEnabled("单选框2", true);
}

void OnLimitCountClicked(platform::Window& w) {
  w.SetEnabled("单选框1", false);
  w.SetEnabled("单选框2", false);
  // A limited count forces 单选框1, which OnEnterSystemClicked turns into RandomOrder = 1, so a
  // limited count always takes a random selection.
  w.SetChecked("单选框1", true);
  w.SetChecked("单选框2", false);
}

void OnCountBoxFocused(platform::Window& w) { ChooseLimitedCount(w); }

void OnCountBoxMouseDown(platform::Window& w) { ChooseLimitedCount(w); }

void OnEnterSystemClicked(platform::Window& w) {
  const int item = w.CurrentItem("组合框1");
  if (item < 0) {
    platform::ShowMessage(platform::Gbk("请选择考试题库！"), 16, platform::Gbk("错误："));
    return;
  }
  if (!w.Checked("选择框1") && !w.Checked("选择框2") && !w.Checked("选择框3")) {
    platform::ShowMessage(platform::Gbk("请至少选择一种题型！"), 16, platform::Gbk("错误："));
    return;
  }
  // With neither order radio checked, RandomOrder keeps its earlier value.
  if (w.Checked("单选框1")) RandomOrder = 1;
  if (w.Checked("单选框2")) RandomOrder = 0;
  const int row = w.ItemValue("组合框1", item);
  if (row < 1 || row > static_cast<int>(BankList->size())) return;
  OpenBank((*BankList)[static_cast<std::size_t>(row - 1)].path, "");
  // Attached after the open so the query runs on the newly opened bank. The exam entry window
  // later reads these rows when its button is pressed.
  SharedRecordset->Attach(*SharedConnection);
  const std::string sql = BuildQuestionQuery(w);
  SharedRecordset->Query(sql);
  ExamEntryWindow::Load();
}

}  // namespace BankChoiceWindow
}  // namespace app
