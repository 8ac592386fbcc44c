// The bank-choice and exam-entry windows driven as a user would, offscreen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/bank_choice_window.h"
#include "app/bank_discovery.h"
#include "app/exam_entry_window.h"
#include "app/globals.h"
#include "app/layout.h"
#include "app/skin.h"
#include "app/start_program.h"
#include "app_windows_fixture.h"
#include "database/db_kind.h"
#include "platform/core/files.h"
#include "platform/ui/test_input.h"
#include "platform/ui/ui.h"
#include "support/test_support.h"

namespace {

using platform::test_input::Click;
using platform::test_input::GiveFocus;
using platform::test_input::PressMouse;
using platform::test_input::TypeText;
using testing_support::G;
using testing_support::IsBox;

// Adds nothing of its own, so each TEST_F below runs on the window set-up and helpers of
// AppWindowsTest.
class EntryWindows : public testing_support::AppWindowsTest {};

TEST_F(EntryWindows, QueryTextForEachStateOfTheWindow) {
  platform::Window& w = OpenBankChoice();
  // One row per window state: which boxes and radios to tick, the RandomOrder value, the count
  // text, the exact query that BuildQuestionQuery must return, and whether the count is refused
  // with a message box.
  struct Case {
    const char* name;
    bool s, m, j, fill;  // the three type boxes, and 选择框4
    bool random, favourites, limit;
    std::string count;
    std::string sql;
    bool countRefused;
  };
  // Every query starts with this prefix and closes the bracket after the type terms, so a
  // favourites filter reads "error=1 and(type=0 or type=1)" with the type terms grouped inside it.
  const std::string base = "SELECT * FROM KS_SJTK where (";
  // Tracing "everything": all three types joined by "or", favourites adds "error=1 and(",
  // RandomOrder picks RANDOM(), and the limit radio adds "limit 50". Counts "50abc" and "1;DELETE
  // FROM KS_SJTK" keep only their leading digits (50, 1), full-width "１２" reads as 12, and 0,
  // letters, empty and -5 drop the limit altogether.
  const Case cases[] = {
      {"defaults", true, false, false, false, false, false, false, "100",
       base + "type=0) ORDER BY id", false},
      {"everything", true, true, true, false, true, true, true, "50",
       base + "error=1 and(type=0 or type=1 or type=2)) ORDER BY RANDOM() limit 50", false},
      {"favourite judgements", false, false, true, false, false, true, false, "100",
       base + "error=1 and(type=2)) ORDER BY id", false},
      {"multiple and judge", false, true, true, false, false, false, false, "",
       base + "type=1 or type=2) ORDER BY id", false},
      {"single and judge", true, false, true, false, true, false, false, "",
       base + "type=0 or type=2) ORDER BY RANDOM()", false},
      {"single and multiple", true, true, false, false, false, false, false, "",
       base + "type=0 or type=1) ORDER BY id", false},
      {"multiple only", false, true, false, true, false, false, false, "",
       base + "type=1) ORDER BY id", false},
      {"fill-in box read by nothing", true, false, false, true, false, false, false, "",
       base + "type=0) ORDER BY id", false},
      {"count with letters", true, false, false, false, false, false, true, "50abc",
       base + "type=0) ORDER BY id limit 50", false},
      {"full-width count", true, false, false, false, false, false, true, G("１２"),
       base + "type=0) ORDER BY id limit 12", false},
      {"statement after count", true, false, false, false, false, false, true,
       "1;DELETE FROM KS_SJTK", base + "type=0) ORDER BY id limit 1", false},
      {"zero", true, false, false, false, false, false, true, "0", base + "type=0) ORDER BY id",
       true},
      {"letters", true, false, false, false, false, false, true, "abc",
       base + "type=0) ORDER BY id", true},
      {"empty", true, false, false, false, false, false, true, "", base + "type=0) ORDER BY id",
       true},
      {"negative", true, false, false, false, false, false, true, "-5",
       base + "type=0) ORDER BY id", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared on every pass so each case sees only the boxes its own query raised.
    boxes.clear();
    w.SetChecked("选择框1", c.s);
    w.SetChecked("选择框2", c.m);
    w.SetChecked("选择框3", c.j);
    w.SetChecked("选择框4", c.fill);
    // Both radios of each pair are set so no pair keeps a state left over from the previous case.
    w.SetChecked("单选框5", !c.favourites);
    w.SetChecked("单选框6", c.favourites);
    w.SetChecked("单选框3", c.limit);
    w.SetChecked("单选框4", !c.limit);
    w.SetText("编辑框1", c.count);
    // The order comes from this global and not from the order radios, which this test leaves
    // alone; "single and judge" gets RANDOM() with no limit set.
    app::RandomOrder = c.random ? 1 : 0;
    EXPECT_EQ(app::BuildQuestionQuery(w), c.sql);
    // A refused count raises one information box (icon 0) and moves the choice back to all
    // questions, 单选框4, which is why its query has no limit.
    if (c.countRefused) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_THAT(boxes[0], IsBox("上限有误，将读取全部题目！", 0, "信息："));
      EXPECT_FALSE(w.Checked("单选框3"));
      EXPECT_TRUE(w.Checked("单选框4"));
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(w.Checked("单选框3"), c.limit);
    }
  }
}

TEST_F(EntryWindows, CountAndOrderRadiosFollowEachOther) {
  platform::Window& w = OpenBankChoice();
  // Defaults: 单选框2 for order, 单选框4 for all questions, and a count of 100.
  EXPECT_TRUE(w.Checked("单选框2"));
  EXPECT_TRUE(w.Checked("单选框4"));
  EXPECT_EQ(w.Text("编辑框1"), "100");

  // Choosing a limit disables both order radios and forces 单选框1.
  Click(w, "单选框3");
  EXPECT_FALSE(w.Enabled("单选框1"));
  EXPECT_FALSE(w.Enabled("单选框2"));
  EXPECT_TRUE(w.Checked("单选框1"));
  EXPECT_FALSE(w.Checked("单选框2"));

  // Going back to all questions enables the order radios again but keeps the forced choice.
  Click(w, "单选框4");
  EXPECT_TRUE(w.Enabled("单选框1"));
  EXPECT_TRUE(w.Enabled("单选框2"));
  EXPECT_TRUE(w.Checked("单选框1"));  // which one is checked does not change

  Click(w, "单选框2");
  // Focusing the count box also selects the limit, yet unlike a click on 单选框3 it leaves the order
  // radios enabled and 单选框2 checked.
  GiveFocus(w, "编辑框1");
  EXPECT_TRUE(w.Checked("单选框3"));
  EXPECT_FALSE(w.Checked("单选框4"));
  EXPECT_TRUE(w.Enabled("单选框2"));  // the order radios are left alone
  EXPECT_TRUE(w.Checked("单选框2"));

  Click(w, "单选框4");
  // Pressing the mouse on the count box has the same effect as giving it focus.
  PressMouse(w, "编辑框1");
  EXPECT_TRUE(w.Checked("单选框3"));
  EXPECT_FALSE(w.Checked("单选框4"));
}

TEST_F(EntryWindows, EnterSystemRefusesWithoutBankOrType) {
  // Bank b.db has no questions, yet it is still listed.
  testing_support::MakeBank(Bank("a.db"), "驾驶理论", testing_support::GenerateQuestions(3));
  testing_support::MakeBank(Bank("b.db"), "安全知识", {});
  platform::Window& w = OpenBankChoice();
  ASSERT_EQ(w.ItemCount("组合框1"), 2);
  // No bank is chosen at first, so entering asks for one with an error box (icon 16).
  EXPECT_EQ(w.CurrentItem("组合框1"), -1);
  Click(w, "按钮1");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], IsBox("请选择考试题库！", 16, "错误："));

  // Each item shows its bank's title and carries the bank's row as its value.
  for (int i = 0; i < 2; ++i) {
    w.SetCurrentItem("组合框1", i);
    // The item order is not fixed, so either row is accepted; the value is a 1-based row into
    // app::BankList, hence the minus one.
    const int row = w.ItemValue("组合框1", i);
    ASSERT_TRUE(row == 1 || row == 2);
    EXPECT_EQ(w.Text("组合框1"), (*app::BankList)[static_cast<std::size_t>(row - 1)].title);
  }

  boxes.clear();
  w.SetCurrentItem("组合框1", 0);
  w.SetChecked("选择框1", false);
  // With a bank chosen but no question type ticked, entry is refused, no entry window opens and
  // the button stays enabled.
  Click(w, "按钮1");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], IsBox("请至少选择一种题型！", 16, "错误："));
  EXPECT_EQ(platform::FindWindow("ExamEntryWindow"), nullptr);
  EXPECT_TRUE(w.Enabled("按钮1"));
}

// The heading comes from the [nev] section's tite key of config.ini in the run folder; the cases
// show that section and key match in any letter case, CRLF endings and spaces around "=" are
// accepted, quotes are removed, and a missing file, section or value gives the standard heading.
TEST_F(EntryWindows, HeadingFromConfigIni) {
  testing_support::MakeBank(Bank("a.db"), "驾驶理论", testing_support::GenerateQuestions(3));
  struct Case {
    const char* name;
    const char* ini;  // nullptr: no file
    std::string heading;
  };
  const std::string standard = G("岚河理论学习系统");
  const Case cases[] = {
      {"no file", nullptr, standard},
      {"no section", "[other]\ntite=x\n", standard},
      {"empty value", "[nev]\ntite=\n", standard},
      {"heading", "[nev]\ntite=交通安全学习\n", G("交通安全学习")},
      {"letter case and quotes", "[NEV]\r\nTITE = \"驾校 考试\"\r\n", G("驾校 考试")},
  };
  platform::Window& choice = OpenBankChoice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed on every pass so no earlier case's file is read.
    platform::RemoveFile(tmp.File("config.ini"));
    if (c.ini) platform::WriteFileBytes(tmp.File("config.ini"), G(c.ini));
    platform::Window* entry = EnterSystem(choice);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Text("标签2"), c.heading);
    // A new entry window starts with no identity number, a seat text of 未定义用户类型 and 0%.
    EXPECT_EQ(entry->Text("身份证编辑框"), "");
    EXPECT_EQ(entry->Text("座位号编辑框"), G("未定义用户类型"));
    EXPECT_EQ(entry->Text("百分标签"), "0%");
    EXPECT_EQ(app::RunDirectory, tmp.path());
    // Closed and its messages handled so the next pass opens a new entry window.
    entry->Close();
    platform::DispatchPendingMessages();
  }
}

TEST_F(EntryWindows, EntryChecksAndOneExamAtATime) {
  testing_support::MakeBank(Bank("a.db"), "驾驶理论", testing_support::GenerateQuestions(3));
  platform::Window& choice = OpenBankChoice();
  platform::Window* entry = EnterSystem(choice);
  ASSERT_NE(entry, nullptr);
  // While an entry window is open the choice window's enter button is disabled; closing the entry
  // enables it again.
  EXPECT_FALSE(choice.Enabled("按钮1"));  // one exam at a time

  Click(*entry, "按钮1");
  ASSERT_EQ(boxes.size(), 1u);
  // The identity number is checked first, then the seat text; both use icon 64 and leave the
  // window open with no questions loaded.
  EXPECT_THAT(boxes[0], IsBox("请输入身份证", 64, "提示"));

  TypeText(*entry, "身份证编辑框", "806402");
  entry->SetText("座位号编辑框", "");
  Click(*entry, "按钮1");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_THAT(boxes[1], IsBox("请输入座位号", 64, "提示"));
  EXPECT_TRUE(entry->IsOpen());
  EXPECT_TRUE(entry->Enabled("按钮1"));
  EXPECT_EQ(entry->Text("按钮1"), G("进入考场"));
  EXPECT_TRUE(app::Questions->empty());

  entry->Close();
  platform::DispatchPendingMessages();
  EXPECT_TRUE(choice.Enabled("按钮1"));
}

TEST_F(EntryWindows, NoMatchingQuestionKeepsTheEntryOpen) {
  std::vector<testing_support::BankQuestion> questions = testing_support::GenerateQuestions(6);
  // Every question is left unmarked, so the favourites filter chosen below (error=1) matches none.
  for (auto& q : questions) q.error = 0;
  testing_support::MakeBank(Bank("a.db"), "驾驶理论", questions);
  platform::Window& choice = OpenBankChoice();
  Click(choice, "单选框6");
  platform::Window* entry = EnterSystem(choice);
  ASSERT_NE(entry, nullptr);
  TypeText(*entry, "身份证编辑框", "1");
  Click(*entry, "按钮1");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], IsBox("没有符合条件的题目，请返回重新选择！", 64, "提示"));
  EXPECT_TRUE(entry->IsOpen());
  EXPECT_TRUE(entry->Enabled("按钮1"));
  EXPECT_EQ(entry->Text("按钮1"), G("进入考场"));
  EXPECT_EQ(platform::FindWindow("PracticeWindow"), nullptr);
  EXPECT_TRUE(app::Questions->empty());
}

TEST_F(EntryWindows, LoadingCleansTitleOptionsAndAnswer) {
  testing_support::MakeBank(
      Bank("a.db"), "驾驶理论",
      {{1, "甲 乙\r\n丙　丁\t戊", "选项一 |选项二\r\n|是不是搞错了啊。", " A C", 3, 1, 1},
       {2, "第一场、\n单独换行\r", "正确|错误", "A\r\n", 2, 2, 0},
       {3, "三", "a|b", "B", 2, 0, 0}});
  platform::Window& choice = OpenBankChoice();
  // Types 1 and 2 are added to the default single-choice type, so all three rows load.
  choice.SetChecked("选择框2", true);
  choice.SetChecked("选择框3", true);
  platform::Window* entry = EnterSystem(choice);
  ASSERT_NE(entry, nullptr);
  TypeText(*entry, "身份证编辑框", "806402");
  entry->SetText("座位号编辑框", G(" 学员 "));
  app::LoadQuestions(*entry);

  ASSERT_EQ(app::Questions->size(), 3u);
  const app::QuestionRecord& q1 = (*app::Questions)[0];
  // Spaces, both ASCII and full-width, and CRLF pairs are removed from titles and options; tabs
  // stay.
  EXPECT_EQ(q1.Title, G("甲乙丙丁\t戊"));
  EXPECT_EQ(q1.Tmnr, G("选项一|选项二|是不是搞错了啊。"));
  EXPECT_EQ(q1.Answer, "AC");
  EXPECT_EQ(q1.Chosen, "");
  EXPECT_EQ(q1.id, "1");
  // Numeric columns are stored as their decimal text.
  EXPECT_EQ(q1.did, "3");
  EXPECT_EQ(q1.type, "1");
  EXPECT_EQ(q1.error, "1");
  const app::QuestionRecord& q2 = (*app::Questions)[1];
  EXPECT_EQ(q2.Title, G("第一场、\n单独换行\r"));  // lone line-break bytes stay
  EXPECT_EQ(q2.Answer, "A\r\n");                   // the answer keeps its line breaks
  EXPECT_EQ(entry->Text("百分标签"), "100%");
  // The bar's maximum is the row count, so three rows fill it to 3 and 100%.
  EXPECT_EQ(entry->Value("进度条1"), 3);
  // Still readable after loading, with the rows it read.
  EXPECT_EQ(app::SharedRecordset->RowCount(), 3);  // readable after the close
}

TEST_F(EntryWindows, LoadingFillsTheBarThroughManyPercentSteps) {
  // More rows than percent steps: the bar ends full however seldom it was set on the way.
  testing_support::MakeBank(Bank("a.db"), "驾驶理论", testing_support::GenerateQuestions(250));
  platform::Window& choice = OpenBankChoice();
  for (const char* box : {"选择框1", "选择框2", "选择框3"}) choice.SetChecked(box, true);
  platform::Window* entry = EnterSystem(choice);
  ASSERT_NE(entry, nullptr);
  app::LoadQuestions(*entry);
  ASSERT_EQ(app::Questions->size(), 250u);
  // The bar reaches its maximum even with 250 rows and only 100 percent steps.
  EXPECT_EQ(entry->Value("进度条1"), 250);
  EXPECT_EQ(entry->Text("百分标签"), "100%");
}

TEST(ExamEntry, PercentIsPositionTimesHundredOverMaximum) {
  // The label after each row: integer arithmetic, cut toward zero.
  EXPECT_EQ(app::PercentText(1, 3), "33%");
  // 2*100/3 = 66.67, cut to 66; 99999*100/100000 = 99.999, cut to 99, so the label shows 100% only
  // for the last row.
  EXPECT_EQ(app::PercentText(2, 3), "66%");
  EXPECT_EQ(app::PercentText(3, 3), "100%");
  EXPECT_EQ(app::PercentText(29, 100), "29%");
  EXPECT_EQ(app::PercentText(1, 7), "14%");
  EXPECT_EQ(app::PercentText(99999, 100000), "99%");
}

TEST_F(EntryWindows, LayoutKeepsProportionsAfterAResize) {
  platform::Window& w = OpenBankChoice();
  ASSERT_EQ(w.WindowRect().width, 380);
  ASSERT_EQ(w.WindowRect().height, 250);
  // Eighteen controls are captured, the window's own before those inside each group box.
  EXPECT_EQ(app::LayoutCount, 18);
  EXPECT_EQ((*app::LayoutChildren)[0], "分组框4");  // the window's own controls first
  EXPECT_EQ((*app::LayoutChildren)[6], "组合框1");  // then the contents of each box

  // Each control's place is its captured rectangle scaled by the new size over 380 x 250, cut
  // toward zero.
  w.Resize(571, 377);
  platform::DispatchPendingMessages();
  struct Case {
    const char* control;
    platform::Rect rect;
  };
  // 按钮1: 571*152/380 = 228.4, 377*173/250 = 260.88, 571*72/380 = 108.19, 377*32/250 = 48.26.
  // 分组框1 becomes 264 x 60; 单选框1 inside it: 264*8/176, 60*14/40, 264*72/176, 60*24/40.
  const Case cases[] = {
      {"按钮1", {228, 260, 108, 48}},
      {"分组框1", {288, 24, 264, 60}},
      {"单选框1", {12, 21, 108, 36}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    const platform::Rect g = w.Geometry(c.control);
    EXPECT_EQ(g.x, c.rect.x);
    EXPECT_EQ(g.y, c.rect.y);
    EXPECT_EQ(g.width, c.rect.width);
    EXPECT_EQ(g.height, c.rect.height);
  }

  // A second capture changes nothing; back to the first size, back to the first places.
  app::CaptureLayout(w, platform::FormRecord{});
  EXPECT_EQ(app::LayoutCount, 18);
  // Returning to 380 x 250 gives the captured 152 and 72 again, so sizes are scaled from the
  // capture and do not build up from one resize to the next.
  w.Resize(380, 250);
  platform::DispatchPendingMessages();
  const platform::Rect g = w.Geometry("按钮1");
  EXPECT_EQ(g.x, 152);
  EXPECT_EQ(g.width, 72);
}

TEST_F(EntryWindows, FromStartUpToALoadedQuestionArray) {
  testing_support::MakeBank(Bank("题库.db"), "机动车驾驶理论",
                            testing_support::GenerateQuestions(30));
  std::vector<app::QuestionRecord> loaded;
  std::string number, identity, title;
  int rowCount = 0;
  bool entryClosed = false;
  // RunProgram returns 0 after the callback drives the whole path: ticking types 2 and 3,
  // entering, then entering the exam with an identity number.
  EXPECT_EQ(RunProgram([&](platform::Window& choice) {
              Click(choice, "选择框2");
              Click(choice, "选择框3");
              platform::Window* entry = EnterSystem(choice);
              title = choice.Text("组合框1");
              if (!entry) return;
              // Entering the exam closes the entry window, so EnterExam returns nullptr here.
              entryClosed = EnterExam(*entry, "806402") == nullptr;
              loaded = *app::Questions;
              number = app::UserNumber;
              identity = app::UserIdentity;
              rowCount = app::SharedRecordset->RowCount();
            }),
            0);

  EXPECT_TRUE(platform::FileExists(tmp.File(app::kSkinEngineFile)));
  EXPECT_EQ(title, G("机动车驾驶理论"));
  EXPECT_TRUE(entryClosed);
  EXPECT_EQ(number, "806402");
  EXPECT_EQ(identity, G("未定义用户类型"));
  EXPECT_EQ(rowCount, 30);
  ASSERT_EQ(loaded.size(), 30u);
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    SCOPED_TRACE(i);
    // Queried with ORDER BY id, since nothing sets RandomOrder, so row i holds id i+1 across all
    // three types.
    EXPECT_EQ(loaded[i].id, std::to_string(i + 1));  // by id, every type
    EXPECT_FALSE(loaded[i].Title.empty());
    // Loading removes spaces from titles.
    EXPECT_EQ(loaded[i].Title.find(' '), std::string::npos);
  }
  EXPECT_EQ(loaded[2].type, "2");
  EXPECT_EQ(loaded[2].Tmnr, G("正确|错误"));
}

}  // namespace
