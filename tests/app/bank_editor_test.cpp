/*
 * Drives the bank editor window through its controls as a user would, and checks both the grid and
 * the rows stored in the bank file. Each test gets a bank of four questions in a temporary folder,
 * opened on app::SharedConnection with app::SharedRecordset attached, and LoadBankEditorWindow
 * then shows the editor over it. Every message box is recorded in boxes_ and answered with
 * answer_. Stored values are read straight from the file through QueryOne, so each check sees what
 * the editor wrote and not what the grid shows. Row 0 of the grid is the header, so questions
 * start at row 1.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/bank_editor_window.h"
#include "app/globals.h"
#include "platform/core/files.h"
#include "platform/ui/test_input.h"
#include "platform/ui/ui.h"
#include "support/message_boxes.h"
#include "support/test_support.h"

namespace {

using platform::test_input::Click;
using platform::test_input::TypeText;
using testing_support::G;
using testing_support::IsBox;
using testing_support::QueryOne;
using testing_support::U;

// The box text for a modify or delete with no focused row; a search that finds nothing must not
// show it.
const char* const kNoRow = "请选择要删除的行再试！";

// A bank of four questions opened on the shared connection, and the editor over it.
class BankEditorTest : public ::testing::Test {
 protected:
  // SetUpGlobals runs first, because SharedConnection and SharedRecordset are used through it just
  // below.
  void SetUp() override {
    app::SetUpGlobals();
    bank_ = dir_.File("bank.db");
    // Rows as id, Title, Tmnr, Answer, did, type, error: options are separated by '|' with a
    // trailing one, and did equals the option count (4, 2, 4, 3). Row 2 has an apostrophe in its
    // title and type 2, row 3 has the answer ACD, and row 4 has error 1.
    testing_support::MakeBank(bank_, "驾驶员理论",
                              {{1, "红灯停", "停|行|慢|快|", "A", 4, 0, 0},
                               {2, "It's a sign", "是|否|", "B", 2, 2, 0},
                               {3, "多选题", "甲|乙|丙|丁|", "ACD", 4, 1, 0},
                               {4, "绿灯行", "行|停|等|", "A", 3, 0, 1}});
    ASSERT_TRUE(app::SharedConnection->Open(bank_, 1));
    ASSERT_TRUE(app::SharedRecordset->Attach(*app::SharedConnection));
    // The responder is set before the window loads, so a box shown while loading is recorded too.
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRecord& box) {
      boxes_.push_back(box);
      return answer_;
    });
    window_ = app::LoadBankEditorWindow();
    ASSERT_NE(window_, nullptr);
    window_->Show();
  }

  // The window is closed and its messages dispatched while the responder is still set, so a box
  // raised on close is answered; the connection closes before OnProgramExit releases the globals.
  void TearDown() override {
    if (window_) window_->Close();
    platform::DispatchPendingMessages();
    platform::SetMessageBoxResponder({});
    app::SharedConnection->Close();
    app::OnProgramExit();
  }

  platform::Window& w() { return *window_; }
  // Counts rows in the file itself, separately from the grid.
  int BankRows() { return std::stoi(QueryOne(bank_, "SELECT count(*) FROM KS_SJTK")); }
  // An absent row reads as an empty string; the delete test relies on this.
  std::string Stored(const std::string& column, int id) {
    return QueryOne(bank_, "SELECT " + column + " FROM KS_SJTK WHERE id=" + std::to_string(id));
  }
  // The grid row whose id cell is `id`, or -1.
  int GridRowOf(int id) {
    // Starts at row 1 to skip the header and compares the id cell as text.
    for (int r = 1; r < w().GridRowCount("题库表"); ++r)
      if (w().GridCell("题库表", r, 0) == std::to_string(id)) return r;
    return -1;
  }
  void FocusId(int id) {
    int r = GridRowOf(id);
    ASSERT_GT(r, 0);
    // Focusing a cell of the row loads it into the form.
    w().GridSetFocus("题库表", r, 1);
  }
  // Fills the form as a user would.
  void Fill(const std::string& title, const std::string& contentUtf8, int countItem,
            const char* answer) {
    // Content is given as UTF-8 lines and typed in its G form; a countItem of -1 leaves the
    // option-count box alone, and a null answer clicks no radio, which is how the incomplete forms
    // are built.
    TypeText(w(), "标题编辑框", G(title));
    TypeText(w(), "内容编辑框", G(contentUtf8));
    if (countItem >= 0) w().SetCurrentItem("组合框1", countItem);
    if (answer) Click(w(), answer);
  }
  // Rebuilds the question table with an id column of texts holding `ids` (title "Q" + id)
  // and shows it.
  void UseTextIds(const std::vector<std::string>& ids) {
    testing_support::ExecuteOn(bank_, "DROP TABLE KS_SJTK");
    testing_support::ExecuteOn(bank_,
                               "CREATE TABLE KS_SJTK (id TEXT, Title TEXT, Tmnr TEXT, Answer TEXT, "
                               "did INTEGER, type INTEGER, error INTEGER)");
    for (const std::string& id : ids)
      testing_support::ExecuteOn(bank_, "INSERT INTO KS_SJTK VALUES (" + SqlQuote(id) + ", " +
                                            SqlQuote("Q" + id) + ", 'a|b|', 'A', 2, 0, 0)");
    Click(w(), "查询");  // an empty search shows every row
  }
  // Each apostrophe is doubled: "a'b" becomes 'a''b', and "" becomes ''.
  static std::string SqlQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
  }
  // Uses the same ';' separator as the group_concat in AllRows, so the two strings can be compared
  // whole.
  static std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
      if (!text.empty()) text += ';';
      text += part;
    }
    return text;
  }
  // Every row as id=Title, in table order.
  std::string AllRows() {
    // quote(id) puts text ids in quotes, in the same form SqlQuote gives, so '007' and '7' read
    // differently.
    return QueryOne(bank_, "SELECT group_concat(quote(id) || '=' || Title, ';') FROM KS_SJTK");
  }
  // An exact text match on the id cell; the test fails when no row has it.
  void FocusText(const std::string& id) {
    for (int r = 1; r < w().GridRowCount("题库表"); ++r) {
      if (w().GridCell("题库表", r, 0) == id) {
        w().GridSetFocus("题库表", r, 1);
        return;
      }
    }
    FAIL() << "no row with id [" << id << "]";
  }
  // Compares against the G form of the text, since box texts are recorded in that form.
  bool SawBox(const std::string& utf8Text) {
    for (const auto& box : boxes_)
      if (box.text == G(utf8Text)) return true;
    return false;
  }

  testing_support::TempDir dir_;
  std::string bank_;
  platform::Window* window_ = nullptr;
  std::vector<platform::MessageBoxRecord> boxes_;
  // Yes by default, so delete confirmations go ahead unless a test changes it.
  int answer_ = platform::kAnswerYes;
};

// Five grid rows are the header plus four questions. The option-count box holds three items whose
// values are 2 to 4, and cell (4, 4) is the did of id 4.
TEST_F(BankEditorTest, OpensWithEveryRowUnderAHeaderOfColumnNames) {
  EXPECT_EQ(w().Caption(), G("模拟考试系统"));
  ASSERT_EQ(w().GridRowCount("题库表"), 5);
  ASSERT_EQ(w().GridColumnCount("题库表"), 7);
  const char* names[] = {"id", "Title", "Tmnr", "Answer", "did", "type", "error"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(w().GridCell("题库表", 0, i), names[i]);
  EXPECT_EQ(w().GridCell("题库表", 1, 1), G("红灯停"));
  EXPECT_EQ(w().GridCell("题库表", 4, 4), "3");
  EXPECT_EQ(w().ItemCount("组合框1"), 3);
  EXPECT_EQ(w().ItemValue("组合框1", 0), 2);
  EXPECT_EQ(w().ItemValue("组合框1", 2), 4);
  EXPECT_TRUE(boxes_.empty());
}

// "It's" matches only id 2, giving the header and one row. "灯" matches 红灯停 and 绿灯行, giving three
// rows. An empty search shows all five. A search with no match leaves no rows at all, not even the
// header, and shows no box.
TEST_F(BankEditorTest, SearchMirrorsIntoTheTitleAndFindsApostrophes) {
  TypeText(w(), "查询编辑框", "It's");
  EXPECT_EQ(w().Text("标题编辑框"), "It's");
  Click(w(), "查询");
  ASSERT_EQ(w().GridRowCount("题库表"), 2);
  EXPECT_EQ(w().GridCell("题库表", 1, 0), "2");

  TypeText(w(), "查询编辑框", G("灯"));
  Click(w(), "查询");
  EXPECT_EQ(w().GridRowCount("题库表"), 3);

  TypeText(w(), "查询编辑框", "");
  Click(w(), "查询");
  EXPECT_EQ(w().GridRowCount("题库表"), 5);

  TypeText(w(), "查询编辑框", G("没有这道题"));
  Click(w(), "查询");
  EXPECT_EQ(w().GridRowCount("题库表"), 0);
  EXPECT_FALSE(SawBox(kNoRow));
}

// Each text is matched as plain text: no row is found and the file keeps its four rows.
TEST_F(BankEditorTest, InjectedSearchFindsNothingAndDeletesNothing) {
  for (const char* text :
       {"%'; DELETE FROM KS_SJTK; --", "' OR '1'='1", "x' UNION SELECT 1,2,3,4,5,6,7 --"}) {
    SCOPED_TRACE(text);
    TypeText(w(), "查询编辑框", text);
    Click(w(), "查询");
    EXPECT_EQ(w().GridRowCount("题库表"), 0);
    EXPECT_EQ(BankRows(), 4);
  }
}

// A single line, even with its line break, leaves the A label empty. With six lines, ASCII and
// full-width spaces are dropped from each label ("甲 一" becomes 甲一), and the fifth and sixth lines
// are not shown.
TEST_F(BankEditorTest, ContentPreviewTakesTheFirstFourLinesWithoutBlanks) {
  TypeText(w(), "内容编辑框", G("只有一行\r\n"));
  EXPECT_EQ(w().Text("A标签"), "");
  TypeText(w(), "内容编辑框", G("甲 一\r\n乙　二\r\n丙\r\n丁\r\n戊\r\n己"));
  EXPECT_EQ(w().Text("A标签"), G("甲一"));
  EXPECT_EQ(w().Text("B标签"), G("乙二"));
  EXPECT_EQ(w().Text("D标签"), G("丁"));
}

// The options of id 4 come back one per line, each ending in CRLF, and D stays empty since there
// are only three. A did of 3 selects item 1, because the items run 2, 3, 4.
TEST_F(BankEditorTest, FocusingARowLoadsTheForm) {
  FocusId(4);
  EXPECT_EQ(w().Text("标题编辑框"), G("绿灯行"));
  EXPECT_EQ(w().Text("内容编辑框"), G("行\r\n停\r\n等\r\n"));
  EXPECT_EQ(w().Text("C标签"), G("等"));
  EXPECT_EQ(w().Text("D标签"), "");
  EXPECT_EQ(w().CurrentItem("组合框1"), 1);
  EXPECT_TRUE(w().Checked("A"));

  FocusId(3);  // ACD checks no radio
  for (const char* radio : {"A", "B", "C", "D"}) EXPECT_FALSE(w().Checked(radio)) << radio;
  EXPECT_EQ(w().CurrentItem("组合框1"), 2);
  EXPECT_TRUE(boxes_.empty());
}

// The title is stored without its leading and trailing ASCII and full-width spaces. The three
// lines are stored as four option slots, each followed by '|', which gives 一|二|三||. Item 1 stores
// a did of 3. The form is cleared afterwards but the option count stays, and the grid gains a row.
TEST_F(BankEditorTest, AddStoresTheTrimmedTitleAndRefillsWithoutAFocusBox) {
  FocusId(2);  // a focused row must not make the refill ask for one
  boxes_.clear();
  Fill("　 It's \"new\" ", "一\r\n二\r\n三", 1, "C");
  Click(w(), "添加");
  EXPECT_TRUE(boxes_.empty()) << U(boxes_.empty() ? "" : boxes_[0].text);
  ASSERT_EQ(BankRows(), 5);
  EXPECT_EQ(Stored("Title", 5), "It's \"new\"");
  EXPECT_EQ(Stored("Tmnr", 5), "一|二|三||");
  EXPECT_EQ(Stored("Answer", 5), "C");
  EXPECT_EQ(Stored("did", 5), "3");
  EXPECT_EQ(w().GridRowCount("题库表"), 6);
  EXPECT_EQ(w().Text("标题编辑框"), "");
  EXPECT_EQ(w().Text("A标签"), "");
  EXPECT_FALSE(w().Checked("C"));
  EXPECT_EQ(w().CurrentItem("组合框1"), 1);
}

// Titles holding quotes and statement fragments are stored verbatim as ids 5 to 7, with one new
// row for each add; adding "'" a second time is refused as existing, so the count stays at 7.
TEST_F(BankEditorTest, AddKeepsInjectionTextsAsPlainValues) {
  const char* titles[] = {"x'); DELETE FROM KS_SJTK; --", "a', 'b', 'c', '2'); --", "'"};
  int id = 5;
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    Fill(title, "甲'\r\n乙", 0, "B");
    Click(w(), "添加");
    EXPECT_EQ(BankRows(), id);
    EXPECT_EQ(Stored("Title", id), title);
    EXPECT_EQ(Stored("Tmnr", id), "甲'|乙|||");
    EXPECT_EQ(Stored("Answer", id), "B");
    ++id;
  }
  // The existence test sees an apostrophe title as the stored one.
  Fill("'", "甲\r\n乙", 0, "A");
  Click(w(), "添加");
  EXPECT_TRUE(SawBox("题目已经存在"));
  EXPECT_EQ(BankRows(), 7);
}

TEST_F(BankEditorTest, AddRefusesIncompleteForms) {
  struct Case {
    const char* name;
    const char* title;
    const char* content;
    int item;
    const char* answer;
    const char* message;
  } cases[] = {
      {"no title", "", "甲\r\n乙", 0, "A", "请输入标题"},
      {"no content", "新题", "", 0, "A", "请输入内容"},
      {"no count", "新题", "甲\r\n乙", -1, "A", "请输选择题目选项"},
      {"no answer", "新题", "甲\r\n乙", 0, nullptr, "请选择正确答案"},
      {"existing", "红灯停", "甲\r\n乙", 0, "A", "题目已经存在"},
      {"three of two", "新题", "甲\r\n乙", 1, "A", "格式错误"},
  };
  // Each case first clears the option count, the labels and the radios, so no case inherits a
  // field from the one before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    w().SetCurrentItem("组合框1", -1);
    for (const char* label : {"A标签", "B标签", "C标签", "D标签"}) w().SetText(label, "");
    for (const char* radio : {"A", "B", "C", "D"}) w().SetChecked(radio, false);
    Fill(c.title, c.content, c.item, c.answer);
    Click(w(), "添加");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_THAT(boxes_[0], IsBox(c.message, 0));
    EXPECT_EQ(BankRows(), 4);
    EXPECT_EQ(w().Text("标题编辑框"), G(c.title));
  }
}

// A did of 2 comes from the option count that id 2 loaded, and rows 1 and 4 must keep their
// titles.
TEST_F(BankEditorTest, ModifyChangesOnlyTheFocusedQuestion) {
  FocusId(2);
  TypeText(w(), "标题编辑框", "It's 1' OR '1'='1");
  TypeText(w(), "内容编辑框", G("对\r\n错"));
  Click(w(), "A");
  Click(w(), "修改");
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(Stored("Title", 2), "It's 1' OR '1'='1");
  EXPECT_EQ(Stored("Tmnr", 2), "对|错|||");
  EXPECT_EQ(Stored("Answer", 2), "A");
  EXPECT_EQ(Stored("did", 2), "2");
  EXPECT_EQ(Stored("Title", 1), "红灯停");
  EXPECT_EQ(Stored("Title", 4), "绿灯行");
  EXPECT_EQ(w().Text("标题编辑框"), "");
}

TEST_F(BankEditorTest, ModifyFindsTheQuestionInABankWithAnUntypedIdColumn) {
  // Older banks declare no column types: a quoted id would match no row there and the
  // change would be lost while reported as done.
  testing_support::ExecuteOn(bank_, "DROP TABLE KS_SJTK");
  testing_support::ExecuteOn(bank_,
                             "CREATE TABLE KS_SJTK (id, Title, Tmnr, Answer, did, type, error)");
  testing_support::ExecuteOn(bank_, "INSERT INTO KS_SJTK VALUES (7, 'q', 'a|b|', 'A', 2, 0, 0)");
  Click(w(), "查询");
  FocusId(7);
  Click(w(), "B");
  Click(w(), "修改");
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(Stored("Answer", 7), "B");
}

TEST_F(BankEditorTest, ModifyRefusesEmptyFieldsAndLeavesTheQuestion) {
  struct Case {
    const char* name;
    int id;
    bool clearTitle, clearContent;
    const char* message;
  } cases[] = {
      {"cleared title", 1, true, false, "请输入标题"},
      {"cleared content", 4, false, true, "请输入内容"},
      {"answer no radio shows", 3, false, false, "请选择正确答案"},
  };
  // The third case keeps its title and content; the ACD answer of id 3 checks no radio, so the
  // answer message is the one shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FocusId(c.id);
    if (c.clearTitle) TypeText(w(), "标题编辑框", "");
    if (c.clearContent) TypeText(w(), "内容编辑框", "");
    boxes_.clear();
    Click(w(), "修改");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_THAT(boxes_[0], IsBox(c.message, 0));
  }
  EXPECT_EQ(Stored("Title", 1), "红灯停");
  EXPECT_EQ(Stored("Tmnr", 1), "停|行|慢|快|");
  EXPECT_EQ(Stored("Tmnr", 4), "行|停|等|");
  EXPECT_EQ(Stored("Answer", 3), "ACD");
}

// No row has focus when the window opens; both buttons show the same box even with a full form,
// and nothing is removed.
TEST_F(BankEditorTest, ModifyAndDeleteWithoutAFocusRowAskForOne) {
  ASSERT_EQ(w().GridFocusRow("题库表"), -1);
  Fill("新题", "甲\r\n乙", 0, "A");
  for (const char* button : {"修改", "删除"}) {
    SCOPED_TRACE(button);
    boxes_.clear();
    Click(w(), button);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_THAT(boxes_[0], IsBox(kNoRow, 16, "信息"));
  }
  EXPECT_EQ(BankRows(), 4);
}

// Answering No keeps the row and the form. Answering Yes removes id 2 only: the file has three
// rows, the grid has the header plus three, and the preview keeps 是 from id 2's options.
TEST_F(BankEditorTest, DeleteAsksAndRemovesOnlyTheFocusedQuestion) {
  FocusId(2);
  answer_ = platform::kAnswerNo;
  Click(w(), "删除");
  EXPECT_EQ(BankRows(), 4);
  EXPECT_EQ(w().Text("标题编辑框"), "It's a sign");

  answer_ = platform::kAnswerYes;
  boxes_.clear();
  Click(w(), "删除");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_THAT(boxes_[0], IsBox("是否要删除数据？删除后不可恢复！", 68));
  EXPECT_EQ(BankRows(), 3);
  EXPECT_EQ(Stored("Title", 2), "");
  EXPECT_EQ(w().GridRowCount("题库表"), 4);
  EXPECT_EQ(GridRowOf(2), -1);
  EXPECT_EQ(w().Text("标题编辑框"), "");
  EXPECT_EQ(w().Text("A标签"), G("是"));  // the preview stays after a delete
}

// The search checks the 查询 control but leaves radio A as it was, and the add stores the new row as
// id 5 with that answer.
TEST_F(BankEditorTest, ASearchLeavesTheChosenAnswerAndAnAddWithoutOneIsRefused) {
  FocusId(4);
  ASSERT_TRUE(w().Checked("A"));
  TypeText(w(), "查询编辑框", G("绿灯"));
  Click(w(), "查询");
  EXPECT_TRUE(w().Checked("查询"));
  EXPECT_TRUE(w().Checked("A"));

  // The question is added with the answer chosen before the search.
  TypeText(w(), "标题编辑框", G("绿灯新题"));
  boxes_.clear();
  Click(w(), "添加");
  EXPECT_TRUE(boxes_.empty()) << U(boxes_.empty() ? "" : boxes_[0].text);
  EXPECT_EQ(Stored("Answer", 5), "A");
}

TEST_F(BankEditorTest, IdsThatAreNotPlainNumbersFindOnlyTheirOwnQuestion) {
  // "1" and "0" are what "1x", "a'b" and "" read as numbers; "7" is what "007" and " 7" do.
  const std::vector<std::string> ids = {"1", "0", "7", "1x", "a'b", "007", " 7", ""};
  UseTextIds(ids);
  const std::string before = AllRows();
  // "7" is among the cases so that a plain number also has to find only its own row and not "007"
  // or " 7". The table is rebuilt for each case, so edits do not add up, and the expected rows
  // follow the table order with only the focused id changed.
  for (const char* id : {"7", "1x", "a'b", "007", " 7", ""}) {
    SCOPED_TRACE(std::string("modify [") + id + "]");
    UseTextIds(ids);
    FocusText(id);
    ASSERT_EQ(w().Text("标题编辑框"), std::string("Q") + id);
    TypeText(w(), "标题编辑框", std::string("Q") + id + " EDITED");
    boxes_.clear();
    Click(w(), "修改");
    EXPECT_TRUE(boxes_.empty()) << U(boxes_.empty() ? "" : boxes_[0].text);
    std::vector<std::string> expected;
    for (const std::string& other : ids)
      expected.push_back(SqlQuote(other) + "=Q" + other + (other == id ? " EDITED" : ""));
    EXPECT_EQ(AllRows(), Joined(expected));
  }
  // The one box is the delete confirmation; only the focused row may go.
  for (const char* id : {"7", "1x", "a'b", "007", " 7", ""}) {
    SCOPED_TRACE(std::string("delete [") + id + "]");
    UseTextIds(ids);
    ASSERT_EQ(AllRows(), before);
    FocusText(id);
    boxes_.clear();
    Click(w(), "删除");
    EXPECT_EQ(boxes_.size(), 1u);  // the question only
    std::vector<std::string> expected;
    for (const std::string& other : ids)
      if (other != id) expected.push_back(SqlQuote(other) + "=Q" + other);
    EXPECT_EQ(AllRows(), Joined(expected));
  }
}

// Another program deleted the question after the grid was filled: nothing was changed, so
// nothing is reported as done and the form, the grid and its focus stay for another try.
TEST_F(BankEditorTest, ModifyAndDeleteOfAQuestionGoneMeanwhileReportFailure) {
  struct Case {
    const char* button;
    const char* message;
  } cases[] = {
      {"修改", "抱歉，修改失败失败\r\n导致错误原因可能是字符错误"},
      {"删除", "抱歉，删除失败"},
  };
  // The row is removed after it has been focused, so the grid still shows it; the typed title, the
  // preview, radio B and the grid focus must all be kept. Reinserting the row and searching again
  // restores it for the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    FocusId(2);
    const int row = w().GridFocusRow("题库表");
    testing_support::ExecuteOn(bank_, "DELETE FROM KS_SJTK WHERE id=2");
    TypeText(w(), "标题编辑框", "It's gone");
    boxes_.clear();
    Click(w(), c.button);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_THAT(boxes_.back(), IsBox(c.message, 16, "信息"));
    EXPECT_EQ(w().Text("标题编辑框"), "It's gone");
    EXPECT_EQ(w().Text("A标签"), G("是"));
    EXPECT_TRUE(w().Checked("B"));
    EXPECT_EQ(w().GridRowCount("题库表"), 5);
    EXPECT_EQ(w().GridFocusRow("题库表"), row);
    EXPECT_EQ(BankRows(), 3);
    // Put it back for the next case, and show it again.
    testing_support::ExecuteOn(
        bank_, "INSERT INTO KS_SJTK VALUES (2, 'It''s a sign', '是|否|', 'B', 2, 2, 0)");
    Click(w(), "查询");
  }
}

// The form shows four options and sets the option count only from a did of 2 to 4: other
// questions would be stored cut to four options with another row's count.
TEST_F(BankEditorTest, ModifyRefusesQuestionsTheFormCannotShowWhole) {
  // Ids 5 to 10 each break the rule: five options, five options with did 4, did 6, did 1, an empty
  // did, and one option with did 2.
  testing_support::ExecuteOn(bank_,
                             "INSERT INTO KS_SJTK VALUES "
                             "(5, 'five', '甲|乙|丙|丁|戊|', 'A', 5, 0, 0), "
                             "(6, 'five, did 4', '甲|乙|丙|丁|戊', 'A', 4, 0, 0), "
                             "(7, 'did 6', '甲|乙|', 'A', 6, 0, 0), "
                             "(8, 'did 1', '甲|乙|', 'A', 1, 0, 0), "
                             "(9, 'did empty', '甲|乙|', 'A', '', 0, 0), "
                             "(10, 'one option', '甲', 'A', 2, 0, 0)");
  Click(w(), "查询");
  const std::string before =
      QueryOne(bank_, "SELECT group_concat(id||Title||Tmnr||Answer||did, '|') FROM KS_SJTK");
  for (int id : {5, 6, 7, 8, 9, 10}) {
    SCOPED_TRACE(id);
    FocusId(4);  // leaves 三项选题 in the option-count box
    FocusId(id);
    TypeText(w(), "标题编辑框", "changed");
    boxes_.clear();
    Click(w(), "修改");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, G("只能修改二至四个选项的题目"));
    EXPECT_EQ(w().Text("标题编辑框"), "changed");
  }
  EXPECT_EQ(QueryOne(bank_, "SELECT group_concat(id||Title||Tmnr||Answer||did, '|') FROM KS_SJTK"),
            before);
  // Two to four options with a trailing "|" or none are modified as always.
  testing_support::ExecuteOn(bank_, "UPDATE KS_SJTK SET Tmnr='停|行|慢|快' WHERE id=1");
  Click(w(), "查询");
  FocusId(1);
  TypeText(w(), "标题编辑框", G("红灯停了"));
  boxes_.clear();
  Click(w(), "修改");
  EXPECT_TRUE(boxes_.empty()) << U(boxes_.empty() ? "" : boxes_[0].text);
  EXPECT_EQ(Stored("Title", 1), "红灯停了");
  EXPECT_EQ(Stored("did", 1), "4");
}

// A question added to the sample bank takes the table's defaults for type and favourite,
// so that the single-choice practice finds it.
TEST_F(BankEditorTest, AQuestionAddedToTheSampleBankIsPractisedAndNoFavourite) {
  // Builds sample.db from the SQL file at EXAM_SAMPLE_SQL and reopens the shared connection on it
  // before the grid is reloaded.
  std::string sql;
  ASSERT_TRUE(platform::ReadFileBytes(EXAM_SAMPLE_SQL, sql));
  const std::string sample = dir_.File("sample.db");
  testing_support::ExecuteOn(sample, sql);
  ASSERT_TRUE(app::SharedConnection->Open(sample, 1));
  ASSERT_TRUE(app::SharedRecordset->Attach(*app::SharedConnection));
  Click(w(), "查询");
  Fill("新加的单选题", "甲\r\n乙", 0, "B");
  Click(w(), "添加");
  ASSERT_TRUE(boxes_.empty()) << U(boxes_[0].text);
  const std::string mine = " WHERE Title='新加的单选题'";
  // The new title is looked for under a type=0 filter, where one match is expected, and under an
  // error=1 and type=0 filter, where none is.
  EXPECT_EQ(QueryOne(sample,
                     "SELECT count(*) FROM (SELECT * FROM KS_SJTK where (type=0) "
                     "ORDER BY id)" +
                         mine),
            "1");
  EXPECT_EQ(QueryOne(sample,
                     "SELECT count(*) FROM (SELECT * FROM KS_SJTK where (error=1 "
                     "and(type=0)) ORDER BY id)" +
                         mine),
            "0");
  EXPECT_EQ(QueryOne(sample, "SELECT error FROM KS_SJTK" + mine), "0");
}

// Another program holds the bank's write lock: every change is refused with its message
// and the file keeps exactly what it had.
TEST_F(BankEditorTest, AddModifyDeleteAgainstALockedBankReportAndLeaveTheFileWhole) {
  // The snapshot is taken before the lock. BEGIN IMMEDIATE with a pending UPDATE holds the write
  // lock while readers can still read, so every change the editor tries must fail.
  const std::string before =
      QueryOne(bank_, "SELECT group_concat(id||Title||Tmnr||Answer, '|') FROM KS_SJTK");
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(bank_.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE; UPDATE KS_SJTK SET error=0", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  struct Case {
    const char* name;
    const char* button;
    const char* message;
  } cases[] = {
      {"add", "添加", "抱歉，添加失败失败\r\n导致错误原因可能是字符错误"},
      {"modify", "修改", "抱歉，修改失败失败\r\n导致错误原因可能是字符错误"},
      {"delete", "删除", "抱歉，删除失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FocusId(2);
    Fill(std::string("锁住时") + c.name, "甲\r\n乙", 0, "A");
    boxes_.clear();
    Click(w(), c.button);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_THAT(boxes_.back(), IsBox(c.message, 16));
  }
  // Rolling back drops the holder's UPDATE, so the file must equal the snapshot and pass
  // integrity_check.
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(QueryOne(bank_, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(QueryOne(bank_, "SELECT group_concat(id||Title||Tmnr||Answer, '|') FROM KS_SJTK"),
            before);
  // Once the lock is gone the same add goes through.
  Fill("锁开后", "甲\r\n乙", 0, "A");
  Click(w(), "添加");
  EXPECT_EQ(BankRows(), 5);
}

// Checks that each title is stored exactly as typed and that the full-width option digits come
// back as １|２|||.
TEST_F(BankEditorTest, LongTextsSemicolonsAndFullWidthDigitsAreStoredAsTyped) {
  std::string longTitle;
  for (int i = 0; i < 3000; ++i) longTitle += "长;'";  // within an edit box's limit
  const std::string titles[] = {longTitle, "１２３；４５６", "a;b;'c'--"};
  int id = 5;
  for (const std::string& title : titles) {
    SCOPED_TRACE(title.substr(0, 20));
    boxes_.clear();
    Fill(title, "１\r\n２", 0, "B");
    Click(w(), "添加");
    EXPECT_TRUE(boxes_.empty()) << U(boxes_.empty() ? "" : boxes_[0].text);
    EXPECT_EQ(BankRows(), id);
    // A plain EXPECT_TRUE keeps the long title out of a failure message; the size is printed
    // instead.
    EXPECT_TRUE(Stored("Title", id) == title) << Stored("Title", id).size();
    EXPECT_EQ(Stored("Tmnr", id), "１|２|||");
    ++id;
  }
  EXPECT_EQ(QueryOne(bank_, "PRAGMA integrity_check"), "ok");
}

}  // namespace
