#include "app/exam_entry_window.h"

#include "app/bank_choice_window.h"
#include "app/globals.h"
#include "app/practice_window.h"
#include "app/text_rules.h"
#include "forms/exam_entry_form.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/ui/ui.h"

namespace app {

void ReadQuestionRow(std::string& id, std::string& title, std::string& tmnr, std::string& answer,
                     std::string& did, std::string& type, std::string& error) {
  SharedRecordset->ReadText("id", id);
  SharedRecordset->ReadText("Title", title);
  SharedRecordset->ReadText("Tmnr", tmnr);
  SharedRecordset->ReadText("Answer", answer);
  SharedRecordset->ReadText("did", did);
  SharedRecordset->ReadText("type", type);
  SharedRecordset->ReadText("error", error);
}

void StoreQuestion(std::string title, std::string id, std::string tmnr, std::string answer,
                   std::string chosen, std::string did, std::string type, std::string error,
                   int i) {
  if (i < 1 || i > static_cast<int>(Questions->size())) return;
  (*Questions)[static_cast<std::size_t>(i - 1)] =
      QuestionRecord{std::move(title), std::move(tmnr), std::move(answer), std::move(chosen),
                     std::move(id),    std::move(did),  std::move(type),   std::move(error)};
}

namespace {

// ReplaceAll(text, "\r\n", "") without a copy when the text holds no CR.
std::string WithoutLineBreaks(std::string&& text) {
  if (text.find('\r') == std::string::npos) return std::move(text);
  return ReplaceAll(text, "\r\n", "");
}

}  // namespace

std::string PercentText(int position, int maximum) {
  if (maximum <= 0) return "0%";
  return std::to_string(static_cast<long long>(position) * 100 / maximum) + "%";
}

void LoadQuestions(platform::Window& w) {
  const int n = SharedRecordset->RowCount();
  Questions->assign(static_cast<std::size_t>(n > 0 ? n : 0), QuestionRecord{});
  if (n <= 0) return;
  w.SetRange("进度条1", 0, n);
  std::string shownPercent = w.Text("百分标签");
  // The bar's value as the loop sets it. Only what is painted can be seen while the loop
  // runs, so the bar is set when the percent changes and at the last row; a position
  // outside the range goes to the bar at once, which decides what it keeps.
  int value = w.Value("进度条1");
  for (int i = 1; i <= n; ++i) {
    std::string id, title, tmnr, answer, did, type, error;
    ReadQuestionRow(id, title, tmnr, answer, did, type, error);
    // Every text is handed on, not copied: at 100,000 rows the copies were the dearest part.
    title = RemoveBlanks(WithoutLineBreaks(std::move(title)));
    tmnr = RemoveBlanks(WithoutLineBreaks(std::move(tmnr)));
    answer = RemoveBlanks(std::move(answer));
    StoreQuestion(std::move(title), std::move(id), std::move(tmnr), std::move(answer), "",
                  std::move(did), std::move(type), std::move(error), i);
    SharedRecordset->Next();
    const int position = value + 1;
    // The loop does not dispatch messages: the bar and the label are painted at once,
    // whenever the percent changes.
    std::string percent = PercentText(position, n);
    const bool changed = percent != shownPercent;
    if (changed || i == n || position < 0 || position > n) {
      w.SetValue("进度条1", position);
      value = w.Value("进度条1");
    } else {
      value = position;
    }
    if (changed) {
      shownPercent = percent;
      w.SetText("百分标签", percent);
      w.Repaint("进度条1");
      w.Repaint("百分标签");
    }
  }
  SharedRecordset->Close();
}

namespace ExamEntryWindow {

platform::Window* Load() {
  platform::Window* w = platform::CreateWindowFromForm(forms::ExamEntryForm());
  w->OnCreated(&OnCreated);
  w->Bind("按钮1", platform::kClicked, [](platform::Window& x, auto&) { OnEnterExamClicked(x); });
  w->Show();
  ExamWindowOpened(*w);
  return w;
}

void OnCreated(platform::Window& w) {
  RunDirectory = platform::RunDirectory();
  w.SetText("身份证编辑框", "");
  w.SetText("座位号编辑框", platform::Gbk("未定义用户类型"));
  const std::string heading =
      platform::ReadIniString(RunDirectory + "/config.ini", "nev", "tite", "");
  if (!heading.empty()) w.SetText("标签2", heading);
}

void OnEnterExamClicked(platform::Window& w) {
  if (w.Text("身份证编辑框").empty()) {
    platform::ShowMessage(platform::Gbk("请输入身份证"), 64, platform::Gbk("提示"));
    return;
  }
  if (w.Text("座位号编辑框").empty()) {
    platform::ShowMessage(platform::Gbk("请输入座位号"), 64, platform::Gbk("提示"));
    return;
  }
  w.SetEnabled("按钮1", false);
  w.SetText("按钮1", platform::Gbk("生成题库中"));
  UserNumber = w.Text("身份证编辑框");
  UserIdentity = w.Text("座位号编辑框");
  LoadQuestions(w);
  if (Questions->empty()) {
    // A practice window without questions has nothing to show or mark.
    platform::ShowMessage(platform::Gbk("没有符合条件的题目，请返回重新选择！"), 64,
                          platform::Gbk("提示"));
    w.SetText("按钮1", platform::Gbk("进入考场"));
    w.SetEnabled("按钮1", true);
    return;
  }
  if (platform::Window* practice = OpenPracticeWindow()) ExamWindowOpened(*practice);
  w.Close();
}

}  // namespace ExamEntryWindow
}  // namespace app
