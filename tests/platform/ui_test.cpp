// Widget tests of the toolkit stand-in: windows from form records, events, message boxes,
// timers, the exit routine.
#include "platform/ui/ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <fstream>

#include "platform/ui/test_input.h"
#include "support/message_boxes.h"
#include "support/test_support.h"

namespace {

using platform::ControlEvent;
using platform::ControlKind;
using platform::Window;
using platform::test_input::Click;
using platform::test_input::GiveFocus;
using platform::test_input::PressMouse;
using platform::test_input::SaveScreenshot;
using platform::test_input::TypeText;
using testing_support::G;
using testing_support::IsBox;
using testing_support::U;

// Builds one control record. An empty container places the control on the window itself. x and y
// are measured from the container's corner, as the tab-page label "时间" shows later.
platform::ControlRecord Record(ControlKind kind, const std::string& name, std::string container,
                               int x, int y, int width, int height, std::string text = {}) {
  platform::ControlRecord r;
  r.kind = kind;
  r.name = name;
  r.container = std::move(container);
  r.x = x;
  r.y = y;
  r.width = width;
  r.height = height;
  r.text = std::move(text);
  return r;
}

// A form with one control of every kind the windows use.
platform::FormRecord TestForm() {
  platform::FormRecord form;
  form.name = "TestWindow";
  form.caption = "测试窗口";
  form.x = 40;
  form.y = 30;
  form.width = 640;
  form.height = 480;
  auto& c = form.controls;
  c.push_back(Record(ControlKind::GroupBox, "分组框1", "", 10, 10, 300, 200, "选择"));
  c.push_back(Record(ControlKind::RadioButton, "单选框1", "分组框1", 10, 20, 100, 24, "甲"));
  c.push_back(Record(ControlKind::RadioButton, "单选框2", "分组框1", 10, 50, 100, 24, "乙"));
  c.push_back(Record(ControlKind::CheckBox, "选择框1", "分组框1", 10, 80, 100, 24, "丙"));
  c.push_back(Record(ControlKind::EditBox, "编辑框1", "分组框1", 10, 110, 120, 24, "100"));
  c.push_back(Record(ControlKind::Label, "标签1", "", 320, 10, 80, 24, "标签"));
  // Border 2 is later read back as a raised frame. The colour is laid out as 0x00BBGGRR, so
  // 0x0000FF is pure red, as the colour test checks.
  c.back().border = 2;
  c.back().tag = "七";
  c.back().textColour = 0x0000FF;
  c.push_back(Record(ControlKind::TransparentLabel, "透明标签1", "", 320, 40, 80, 24));
  c.push_back(Record(ControlKind::Button, "按钮1", "", 320, 70, 80, 30, "确定"));
  c.push_back(Record(ControlKind::MultiLineEdit, "内容编辑框", "", 320, 110, 200, 80));
  c.push_back(Record(ControlKind::ComboBox, "组合框1", "", 320, 200, 120, 28));
  c.push_back(Record(ControlKind::ShapeBox, "外形框1", "", 10, 220, 300, 100));
  // The model for CopyControl. Copies take its position, size, tag "1", back colour 0xECECEC and
  // font size 14, and the copy test reads each of these back.
  c.push_back(Record(ControlKind::Label, "复制标签", "外形框1", 9, 20, 30, 30, "1"));
  c.back().border = 1;
  c.back().tag = "1";
  c.back().backColour = 0xECECEC;
  c.back().fontSize = 14;
  c.push_back(Record(ControlKind::TabControl, "选择夹1", "", 320, 240, 300, 150));
  // One tab page named "题目". The next record puts "时间" inside the tab control, so its geometry is
  // measured from the tab control's corner.
  c.back().items = {"题目"};
  c.push_back(Record(ControlKind::TransparentLabel, "时间", "选择夹1", 8, 42, 120, 24));
  c.push_back(Record(ControlKind::ProgressBar, "进度条1", "", 10, 330, 300, 20));
  c.push_back(Record(ControlKind::Grid, "题库表", "", 10, 360, 300, 100));
  c.push_back(Record(ControlKind::HtmlView, "超文本浏览框1", "", 450, 10, 56, 24));
  c.push_back(Record(ControlKind::StatusBar, "状态条", "", 8, 8, 429, 20));
  // Parts are right edges: {86, 336, -1} gives widths 86 and 336 − 86 = 250, and -1 lets the last
  // part take the rest.
  c.back().parts = {86, 336, -1};
  return form;
}

// Each test gets a fresh window, closed and deleted at the end.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = platform::CreateWindowFromForm(TestForm());
    // Exactly one open window: TearDown must have removed the windows of earlier tests.
    ASSERT_EQ(platform::OpenWindows().size(), 1u);
  }
  void TearDown() override {
    // Tests may close the window themselves, and closing it again is not needed.
    if (window_ && window_->IsOpen()) window_->Close();
    // Flushes the pending deferred deletions, so closed windows are really gone before the next
    // SetUp counts them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Clears any responder a test set, so later message boxes are not answered by a handler whose
    // captures have gone.
    platform::SetMessageBoxResponder({});
  }
  template <typename T>
  T* Widget(const char* utf8Name) {
    // Controls are found by object name, which the lookup builds from the control's UTF-8 name.
    return FindTopLevel()->findChild<T*>(QString::fromUtf8(utf8Name));
  }
  QWidget* FindTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Every window built from TestForm has "按钮1", so with several such windows open this returns
      // the first one in Qt's top-level list.
      if (w->findChild<QWidget*>(QStringLiteral("按钮1"))) return w;
    }
    return nullptr;
  }
  // Counts events per control and kind.
  void Record(const std::string& control, platform::Event event) {
    window_->Bind(control, event, [this](Window&, const ControlEvent& e) {
      // Stores "control:event" with the event as a number. The lambda captures this, so it may
      // only run while the fixture lives.
      events_.push_back(e.control + ":" + std::to_string(e.event));
    });
  }
  Window* window_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(WindowTest, ControlsStandAtTheirPlacesByName) {
  EXPECT_EQ(window_->FormName(), "TestWindow");
  EXPECT_EQ(U(window_->Caption()), "测试窗口");
  // The rectangle reports the form's own 640 by 480 size.
  platform::Rect client = window_->WindowRect();
  EXPECT_EQ(client.width, 640);
  EXPECT_EQ(client.height, 480);
  platform::Rect r = window_->Geometry("单选框2");
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 50);
  EXPECT_EQ(r.width, 100);
  EXPECT_EQ(r.height, 24);
  r = window_->Geometry("时间");  // measured from the tab control's corner
  EXPECT_EQ(r.x, 8);
  EXPECT_EQ(r.y, 42);
  auto names = window_->ControlNames();
  // One name per form record, in record order, so the first is the first record, "分组框1".
  ASSERT_EQ(names.size(), TestForm().controls.size());
  EXPECT_EQ(names.front(), "分组框1");
  auto* radio = Widget<QRadioButton>("单选框1");
  ASSERT_NE(radio, nullptr);
  // The container in the record becomes the Qt parent widget.
  EXPECT_EQ(radio->parentWidget()->objectName(), QStringLiteral("分组框1"));
  EXPECT_FALSE(window_->Has("没有"));
  EXPECT_EQ(window_->Text("没有"), "");
  window_->SetText("没有", "x");  // does nothing
}

TEST_F(WindowTest, TextsRoundTripInGbk) {
  struct Case {
    const char* control;
    std::string given;
    std::string read;
  };
  const Case cases[] = {
      {"标签1", G("进入系统"), G("进入系统")},
      {"透明标签1", G("<b>不是HTML</b>"), G("<b>不是HTML</b>")},
      {"按钮1", G("保存&退出"), G("保存&退出")},
      {"单选框1", G("A&B"), G("A&B")},
      {"编辑框1", G("全角　空格"), G("全角　空格")},
      {"内容编辑框", G("一\r\n二\r\n三"), G("一\r\n二\r\n三")},
      {"内容编辑框", G("一\n二"), G("一\r\n二")},
      {"分组框1", G("选项"), G("选项")},
  };
  // The multi-line edit returns CRLF even when given a bare LF ("一\n二" reads back as "一\r\n二").
  // "&" and markup-like text come back unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    window_->SetText(c.control, c.given);
    EXPECT_EQ(window_->Text(c.control), c.read);
  }
  // "&" is not taken as a mnemonic, and label texts are never rich text.
  EXPECT_EQ(Widget<QPushButton>("按钮1")->text(), QStringLiteral("保存&&退出"));
  EXPECT_EQ(Widget<QLabel>("透明标签1")->textFormat(), Qt::PlainText);
  // The widget itself holds LF line ends; Text turns them into CRLF.
  EXPECT_EQ(Widget<QPlainTextEdit>("内容编辑框")->toPlainText(), QStringLiteral("一\n二"));
  EXPECT_EQ(U(window_->Tag("标签1")), "七");
  window_->SetTag("标签1", G("八"));
  EXPECT_EQ(U(window_->Tag("标签1")), "八");
}

TEST_F(WindowTest, ClickRaisesClickedButSetCheckedDoesNot) {
  Record("单选框1", platform::kClicked);
  Record("选择框1", platform::kClicked);
  Record("按钮1", platform::kClicked);
  Record("标签1", platform::kClicked);
  window_->SetChecked("单选框1", true);
  window_->SetChecked("选择框1", true);
  EXPECT_TRUE(window_->Checked("单选框1"));
  EXPECT_TRUE(window_->Checked("选择框1"));
  // Checking a box or radio from the program raises no kClicked.
  EXPECT_TRUE(events_.empty());

  // The check box was checked by SetChecked above, so this click unchecks it.
  Click(*window_, "选择框1");
  EXPECT_FALSE(window_->Checked("选择框1"));
  Click(*window_, "单选框2");  // bound to nothing
  EXPECT_TRUE(window_->Checked("单选框2"));
  EXPECT_FALSE(window_->Checked("单选框1"));  // radios of one container exclude each other
  Click(*window_, "单选框1");
  Click(*window_, "按钮1");
  // A label raises kClicked as well.
  Click(*window_, "标签1");
  window_->SetEnabled("按钮1", false);
  // A disabled button raises nothing, so the expected list holds one "按钮1" event.
  Click(*window_, "按钮1");
  const std::vector<std::string> expected = {"选择框1:1", "单选框1:1", "按钮1:1", "标签1:1"};
  EXPECT_EQ(events_, expected);
}

TEST_F(WindowTest, TheCheckedRadioCanBeUnchecked) {
  // Unchecking the only checked radio leaves the group with none checked.
  window_->SetChecked("单选框1", true);
  window_->SetChecked("单选框1", false);
  EXPECT_FALSE(window_->Checked("单选框1"));
  EXPECT_FALSE(window_->Checked("单选框2"));
  // The group still excludes afterwards.
  window_->SetChecked("单选框1", true);
  window_->SetChecked("单选框2", true);
  EXPECT_FALSE(window_->Checked("单选框1"));
}

TEST_F(WindowTest, TextChangedComesFromTypingAndFromTheProgram) {
  std::vector<std::string> seen;
  window_->Bind("内容编辑框", platform::kTextChanged, [&](Window& w, const ControlEvent& e) {
    EXPECT_EQ(e.control, "内容编辑框");
    seen.push_back(w.Text("内容编辑框"));
  });
  window_->Bind("编辑框1", platform::kTextChanged,
                [&](Window& w, const ControlEvent&) { seen.push_back(w.Text("编辑框1")); });
  window_->SetText("内容编辑框", G("甲\r\n乙"));
  // The program's SetText raises kTextChanged on every call, not only when the text differs.
  window_->SetText("内容编辑框", G("甲\r\n乙"));  // the same text again still raises
  // Typing raises only one event here: the expected list holds one entry for "五十".
  TypeText(*window_, "编辑框1", G("五十"));
  // Clearing to an empty text also raises the event.
  window_->SetText("编辑框1", "");
  const std::vector<std::string> expected = {G("甲\r\n乙"), G("甲\r\n乙"), G("五十"), ""};
  EXPECT_EQ(seen, expected);
}

TEST_F(WindowTest, FocusAndMousePressComeThroughTheWatcher) {
  Record("编辑框1", platform::kGotFocus);
  Record("编辑框1", platform::kLeftMousePressed);
  Record("复制标签", platform::kLeftMousePressed);
  GiveFocus(*window_, "编辑框1");
  PressMouse(*window_, "编辑框1");
  PressMouse(*window_, "复制标签");
  // ASSERT_GE rather than an exact count, because a press may bring further events. Only the first
  // event, the number of presses on "编辑框1" and the last event are fixed.
  ASSERT_GE(events_.size(), 3u);
  EXPECT_EQ(events_.front(), "编辑框1:8");
  EXPECT_EQ(std::count(events_.begin(), events_.end(), "编辑框1:4"), 1);
  EXPECT_EQ(events_.back(), "复制标签:4");
}

TEST_F(WindowTest, ComboHasValuesAndNoItemChosenAfterFilling) {
  window_->AddItem("组合框1", G("二项选择"), 2);
  window_->AddItem("组合框1", G("三项选题"), 3);
  window_->AddItem("组合框1", G("四项选题"), 4);
  EXPECT_EQ(window_->ItemCount("组合框1"), 3);
  // Filling the list chooses nothing: index -1 and an empty text.
  EXPECT_EQ(window_->CurrentItem("组合框1"), -1);
  EXPECT_EQ(window_->Text("组合框1"), "");
  // Each item keeps its own value: item 2 was added with 4.
  EXPECT_EQ(window_->ItemValue("组合框1", 2), 4);
  window_->SetCurrentItem("组合框1", 1);
  EXPECT_EQ(window_->CurrentItem("组合框1"), 1);
  EXPECT_EQ(U(window_->Text("组合框1")), "三项选题");
  // Clearing the list also resets the chosen index to -1.
  window_->ClearItems("组合框1");
  EXPECT_EQ(window_->ItemCount("组合框1"), 0);
  EXPECT_EQ(window_->CurrentItem("组合框1"), -1);
}

TEST_F(WindowTest, ColoursBordersAndFontsReadBack) {
  EXPECT_EQ(window_->TextColour("标签1"), 0x0000FFu);
  auto* label = Widget<QLabel>("标签1");
  // 0x0000FF in the record becomes QColor(255, 0, 0): the low byte is red.
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(label->frameShadow(), QFrame::Raised);
  window_->SetBackColour("标签1", 0x00FF8040);
  EXPECT_EQ(window_->BackColour("标签1"), 0x00FF8040u);
  // Worked example: 0x00FF8040 splits into red 0x40, green 0x80 and blue 0xFF.
  EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0x40, 0x80, 0xFF));
  // The label is set to fill its background, without which the window colour would not be painted.
  EXPECT_TRUE(label->autoFillBackground());
  window_->SetBorder("标签1", 1);
  EXPECT_EQ(window_->Border("标签1"), 1);
  // Border 1 gives a sunken frame, border 2 a raised one, and border 0 no frame at all.
  EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
  window_->SetBorder("标签1", 0);
  EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
  window_->SetFontSize("单选框1", 12);
  EXPECT_EQ(window_->FontSize("单选框1"), 12);
  window_->SetBackColour("选择框1", 0x00ECECEC);
  EXPECT_EQ(window_->BackColour("选择框1"), 0x00ECECECu);
}

TEST_F(WindowTest, VisibleEnabledAndGeometryFollowTheProgram) {
  window_->SetVisible("按钮1", false);
  EXPECT_FALSE(window_->Visible("按钮1"));
  window_->SetVisible("按钮1", true);
  EXPECT_TRUE(window_->Visible("按钮1"));
  window_->SetEnabled("编辑框1", false);
  EXPECT_FALSE(window_->Enabled("编辑框1"));
  // The rectangle is given as x, y, width, height.
  window_->SetGeometry("按钮1", {5, 6, 70, 40});
  platform::Rect r = window_->Geometry("按钮1");
  EXPECT_EQ(r.x, 5);
  EXPECT_EQ(r.y, 6);
  EXPECT_EQ(r.width, 70);
  EXPECT_EQ(r.height, 40);
}

// A handler may close its own window more than once and keep using it. OnDestroying still runs
// once, with the controls still there.
TEST_F(WindowTest, HandlersMayCloseTheirOwnWindow) {
  int destroying = 0;
  window_->OnDestroying([&](Window& w) {
    ++destroying;
    EXPECT_EQ(w.Text("编辑框1"), "100");  // controls still there
  });
  window_->Bind("按钮1", platform::kClicked, [&](Window& w, const ControlEvent&) {
    w.Close();
    w.Close();
    w.SetText("编辑框1", "1");  // harmless after Close
  });
  window_->Show();
  // FindWindow finds a window by form name only while it is open.
  EXPECT_EQ(platform::FindWindow("TestWindow"), window_);
  Click(*window_, "按钮1");
  EXPECT_FALSE(window_->IsOpen());
  EXPECT_EQ(destroying, 1);
  EXPECT_EQ(platform::FindWindow("TestWindow"), nullptr);
}

// Handlers may open a modal window and the user may close it from the title bar. The handler
// closes the first window, then shows a second one modally.
TEST_F(WindowTest, HandlersMayOpenModalWindowsAndTheTitleBarCloses) {
  QPointer<QWidget> first = FindTopLevel();
  int destroyed = 0;
  window_->OnDestroying([&](Window&) { ++destroyed; });
  window_->Bind("按钮1", platform::kClicked, [&](Window& w, const ControlEvent&) {
    w.Close();
    platform::FormRecord form = TestForm();
    form.name = "Second";
    Window* second = platform::CreateWindowFromForm(form);
    EXPECT_EQ(platform::FindWindow("Second"), second);
    second->OnCreated([](Window& s) {
      // The user closes the modal window with the title bar's button.
      QTimer::singleShot(0, [&s] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
          if (top->isVisible() && top->isModal()) top->close();
        }
        EXPECT_FALSE(s.IsOpen());
      });
    });
    second->ShowModal();
    // Once ShowModal returns, the closed second window is no longer listed.
    EXPECT_EQ(platform::FindWindow("Second"), nullptr);
    EXPECT_EQ(w.Text("编辑框1"), "100");  // the closed window is still there until later
  });
  window_->Show();
  Click(*window_, "按钮1");
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(platform::OpenWindows().empty());
  // Running the deferred deletions removes the first window's widget, so the QPointer turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  // The window has been deleted, so TearDown must not touch it.
  window_ = nullptr;
}

TEST_F(WindowTest, ShowModalRunsUntilCloseWhileTimersTick) {
  int created = 0;
  int ticks = 0;
  window_->OnCreated([&](Window&) { ++created; });
  // Ticks every millisecond. The third tick closes the window, which ends ShowModal below.
  int timer = platform::StartTimer(1, [&] {
    if (++ticks == 3) window_->Close();
  });
  window_->ShowModal();
  // The timer is stopped after ShowModal returns, so ticks is exactly 3 and OnCreated ran once.
  platform::StopTimer(timer);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(window_->IsOpen());
}

TEST_F(WindowTest, ResizeRunsTheHandler) {
  int resized = 0;
  window_->OnResized([&](Window& w) {
    ++resized;
    // Sets the button to half the window width: after Resize(800, 600) that is 800 / 2 = 400.
    w.SetGeometry("按钮1", {0, 0, w.WindowRect().width / 2, 30});
  });
  window_->Show();
  // Lets the show events finish first, so the resize is handled as a separate change.
  QCoreApplication::processEvents();
  window_->Resize(800, 600);
  QCoreApplication::processEvents();
  EXPECT_GE(resized, 1);
  EXPECT_EQ(window_->Geometry("按钮1").width, 400);
  // The status bar keeps to the bottom edge.
  platform::Rect bar = window_->Geometry("状态条");
  // The bar's bottom edge follows the new height of 600, and its width becomes the full 800.
  EXPECT_EQ(bar.y + bar.height, 600);
  EXPECT_EQ(bar.width, 800);
}

TEST_F(WindowTest, GridIsAViewOverTextsWithAHeaderRow) {
  std::vector<platform::ControlEvent> moves;
  window_->Bind("题库表", platform::kFocusMoved,
                [&](Window&, const ControlEvent& e) { moves.push_back(e); });
  // Three grid rows including header row 0, so the view's model has 2 rows. Grid row n is model
  // row n − 1.
  window_->GridSetSize("题库表", 3, 2);
  // The second colour, 0xFF000000, leaves grid row 1 with no background brush. The first colour
  // paints grid row 2.
  window_->GridSetAlternateColours("题库表", 0xECECEC, 0xFF000000);
  window_->GridSetColumnWidth("题库表", 0, 30);
  window_->GridSetCell("题库表", 0, 0, "id");
  window_->GridSetCell("题库表", 0, 1, "Title");
  window_->GridSetCell("题库表", 1, 1, G("第一题"));
  window_->GridSetCell("题库表", 2, 1, G("第二题"));
  window_->GridSetCell("题库表", 3, 0, "x");  // outside the grid: ignored
  EXPECT_EQ(window_->GridRowCount("题库表"), 3);
  EXPECT_EQ(window_->GridColumnCount("题库表"), 2);
  EXPECT_EQ(U(window_->GridCell("题库表", 2, 1)), "第二题");
  // Reading outside the grid returns an empty string.
  EXPECT_EQ(window_->GridCell("题库表", 3, 0), "");

  auto* view = Widget<QTableView>("题库表");
  ASSERT_NE(view, nullptr);
  QAbstractItemModel* model = view->model();
  EXPECT_EQ(model->rowCount(), 2);  // row 0 is the header
  // Grid row 0 supplies the view's column headers.
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Title"));
  EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("第一题"));
  EXPECT_FALSE(model->index(0, 0).data(Qt::BackgroundRole).isValid());  // grid row 1
  EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
            QColor(0xEC, 0xEC, 0xEC));
  EXPECT_EQ(view->columnWidth(0), 30);

  EXPECT_EQ(window_->GridFocusRow("题库表"), -1);
  // Focus uses grid numbering: row 2 is model row 1. Setting it raises one kFocusMoved carrying
  // row 2 and column 1.
  window_->GridSetFocus("题库表", 2, 1);
  EXPECT_EQ(window_->GridFocusRow("题库表"), 2);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].control, "题库表");
  EXPECT_EQ(moves[0].row, 2);
  EXPECT_EQ(moves[0].column, 1);

  // Clearing keeps the counts and drops the focus without an event.
  window_->GridClear("题库表");
  EXPECT_EQ(window_->GridRowCount("题库表"), 3);
  EXPECT_EQ(window_->GridCell("题库表", 2, 1), "");
  EXPECT_EQ(window_->GridFocusRow("题库表"), -1);
  EXPECT_EQ(moves.size(), 1u);
  EXPECT_EQ(view->columnWidth(0), 30);  // widths survive a refill
}

TEST_F(WindowTest, GridTakesAHundredThousandRowsAtOnce) {
  const int kRows = 100000;
  std::vector<std::vector<std::string>> rows;
  // 100000 data rows plus the header row, so the grid counts kRows + 1 rows and the model kRows.
  rows.reserve(kRows + 1);
  rows.push_back({"id", "Title"});
  for (int i = 1; i <= kRows; ++i) rows.push_back({std::to_string(i), G("题目")});
  window_->GridSetRows("题库表", rows, 2);
  window_->Show();
  QCoreApplication::processEvents();
  EXPECT_EQ(window_->GridRowCount("题库表"), kRows + 1);
  EXPECT_EQ(window_->GridCell("题库表", kRows, 0), std::to_string(kRows));
  EXPECT_EQ(Widget<QTableView>("题库表")->model()->rowCount(), kRows);
  window_->GridSetFocus("题库表", kRows, 0);
  EXPECT_EQ(window_->GridFocusRow("题库表"), kRows);
  // A failed query leaves no row, not even the header.
  window_->GridSetSize("题库表", 0, 0);
  EXPECT_EQ(window_->GridRowCount("题库表"), 0);
  EXPECT_EQ(window_->GridFocusRow("题库表"), -1);
}

TEST_F(WindowTest, HtmlViewDecodesGbkItself) {
  // The charset tag names a decoder that would garble the text if Qt followed it.
  window_->ShowHtml("超文本浏览框1",
                    G("<html><head><meta http-equiv=\"Content-Type\" "
                      "content=\"text/html; charset=iso-8859-1\"></head>"
                      "<body><table><tr><td>做题结果 &amp; 得分</td></tr></table></body></html>"));
  // The "&amp;" entity reads back as "&".
  EXPECT_NE(U(window_->HtmlText("超文本浏览框1")).find("做题结果 & 得分"), std::string::npos);
}

// A page of one table with `rows` rows after a header row, as the answer sheet has; row
// `red` (when given) holds a wrong answer in the sheet's red heading.
std::string LongTable(int rows, const char* word, int red = 0) {
  std::string html =
      "<html><head><style>td{border:1px solid #0058a3;}</style></head><body>"
      "<table width=\"100%\"><tr><th width=\"10%\">no</th><th width=\"60%\">text</th></tr>";
  for (int i = 1; i <= rows; ++i) {
    // Each row carries a "<tr>" inside an HTML comment, which must not be taken as the start of
    // another row.
    html += "<tr><!-- <tr> in a comment --><td>" + std::to_string(i) + "</td><td>" + word +
            std::to_string(i);
    // Only the row numbered red gets the red "AC" heading, so red pixels appear only when that row
    // is on screen.
    if (i == red) html += "<strong><font  color=\"#FF0033\"><h2>AC</h2></font></strong>";
    html += "</td></tr>";
  }
  return G(html + "</table></body></html>");
}

// Pixels of the sheet's red (#FF0033) in a picture of the widget.
int RedPixels(QWidget* widget) {
  // grab() paints the widget into a picture at once, without waiting for the event loop.
  const QImage image = widget->grab().toImage();
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Thresholds around #FF0033, which is (255, 0, 51). The comparison adds 1 for each matching
      // pixel.
      red += c.red() > 200 && c.green() < 80 && c.blue() < 120;
    }
  return red;
}

TEST_F(WindowTest, HtmlViewReachesEveryRowOfALongTableAtOnce) {
  constexpr int kRows = 20000;
  window_->Show();
  window_->SetGeometry("超文本浏览框1", {0, 0, 600, 400});
  window_->ShowHtml("超文本浏览框1", LongTable(kRows, "行", kRows));
  auto* browser = Widget<QTextBrowser>("超文本浏览框1");
  // For a long table the browser holds a child scroll area named "html_page_rows", covering the
  // whole browser.
  auto* rows = browser->findChild<QAbstractScrollArea*>("html_page_rows");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->geometry(), browser->rect());
  // No event dispatched since: the scroll bar spans every row, and the last one, red mark
  // included, is painted as soon as it is scrolled to.
  QScrollBar* bar = rows->verticalScrollBar();
  // The maximum lies in (kRows − 50, kRows], so the bar spans about one step per row.
  EXPECT_GT(bar->maximum(), kRows - 50);
  EXPECT_LE(bar->maximum(), kRows);
  // Only the last row is red, so at the top, and later at the middle, no red is painted.
  EXPECT_EQ(RedPixels(rows), 0);
  bar->setValue(bar->maximum());
  EXPECT_GT(RedPixels(rows), 20);
  bar->setValue(kRows / 2);
  EXPECT_EQ(RedPixels(rows), 0);
  // Resizing the view re-wraps its rows and still ends at the last one.
  browser->resize(300, 200);
  EXPECT_EQ(rows->geometry(), browser->rect());
  bar->setValue(bar->maximum());
  EXPECT_GT(RedPixels(rows), 20);

  // The text holds every row once and in order.
  const QString text = QString::fromStdString(U(window_->HtmlText("超文本浏览框1")));
  qsizetype at = 0;
  // Samples every 97th row. Each must appear after the previous one and only once, so the text has
  // no gaps, duplicates or reordering.
  for (int i = 1; i <= kRows; i += 97) {
    const QString row = QString::fromUtf8("行") + QString::number(i) + u'\n';
    const qsizetype found = text.indexOf(row, at);
    ASSERT_GE(found, at) << i;
    at = found + row.size();
    EXPECT_EQ(text.indexOf(row, at), -1) << i;
  }
  // The red heading's "AC" follows the last row's text on the next line.
  EXPECT_NE(text.indexOf(QString::fromUtf8("行20000\nAC")), -1);
}

// `page` written to `path` (GBK page, UTF-8 path), and where its table's rows lie.
platform::HtmlTableRows WriteTableFile(const std::string& path, const std::string& page) {
  std::ofstream(path, std::ios::binary) << page;
  platform::HtmlTableRows rows;
  // contentStart is the offset just past the '>' that closes the "<table" tag.
  rows.contentStart = page.find('>', page.find("<table")) + 1;
  // "<tr><" matches the header "<tr><th" and each row's "<tr><!--". The "<tr>" inside the comment
  // is followed by a space, so it is skipped.
  for (std::size_t at = page.find("<tr><"); at != std::string::npos;
       at = page.find("<tr><", at + 1))
    rows.rows.push_back(at);
  // end is the offset where "</table" begins.
  rows.end = page.find("</table");
  return rows;
}

TEST_F(WindowTest, HtmlViewShowsAPageFromItsFileAsFromMemory) {
  testing_support::TempDir dir;
  const std::string path = dir.File("页.htm");
  window_->Show();
  window_->SetGeometry("超文本浏览框1", {0, 0, 600, 400});
  auto* browser = Widget<QTextBrowser>("超文本浏览框1");
  for (int count : {150, 3000}) {
    SCOPED_TRACE(count);
    const std::string page = LongTable(count, "行", count);
    window_->ShowHtml("超文本浏览框1", page);
    const std::string fromMemory = window_->HtmlText("超文本浏览框1");
    window_->ShowHtmlFile("超文本浏览框1", G(path), WriteTableFile(path, page));
    // The row view is used only above 200 rows: 150 rows show without it, 3000 with it.
    EXPECT_EQ(browser->findChild<QAbstractScrollArea*>("html_page_rows") != nullptr, count > 200);
    // Shown from the file with row offsets, the text must match what the same page gave from
    // memory.
    EXPECT_EQ(window_->HtmlText("超文本浏览框1"), fromMemory);
  }
  // The file's name is not used again: removed and given to another page, the view still
  // shows and paints the rows of the page it was given.
  std::remove(path.c_str());
  WriteTableFile(path, LongTable(3000, "另"));
  auto* rows = browser->findChild<QAbstractScrollArea*>("html_page_rows");
  ASSERT_NE(rows, nullptr);
  rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
  // The red mark comes from the first page's last row; the "另" page has no red row.
  EXPECT_GT(RedPixels(rows), 20);
  const std::string text = U(window_->HtmlText("超文本浏览框1"));
  EXPECT_NE(text.find("行3000\nAC"), std::string::npos);
  EXPECT_EQ(text.find("另"), std::string::npos);
}

TEST_F(WindowTest, HtmlViewShowsWhatItCanOfAMissingOrShortFile) {
  testing_support::TempDir dir;
  const std::string path = dir.File("页.htm");
  window_->Show();
  window_->SetGeometry("超文本浏览框1", {0, 0, 600, 400});
  const std::string page = LongTable(3000, "行");
  platform::HtmlTableRows rows = WriteTableFile(path, page);
  std::remove(path.c_str());
  // A file that is gone shows none of the rows.
  window_->ShowHtmlFile("超文本浏览框1", G(path), rows);
  EXPECT_EQ(U(window_->HtmlText("超文本浏览框1")).find("行"), std::string::npos);

  // Cut in the middle: the first rows are there, the scroll bar reaches the end, painting
  // the rows beyond the file shows nothing and fails nothing.
  std::ofstream(path, std::ios::binary) << page.substr(0, page.size() / 2);
  window_->ShowHtmlFile("超文本浏览框1", G(path), rows);
  auto* view =
      Widget<QTextBrowser>("超文本浏览框1")->findChild<QAbstractScrollArea*>("html_page_rows");
  ASSERT_NE(view, nullptr);
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  // Painting rows whose offsets lie past the cut end of the file must not fail.
  view->grab();
  const std::string text = U(window_->HtmlText("超文本浏览框1"));
  EXPECT_NE(text.find("行1\n"), std::string::npos);
  EXPECT_EQ(text.find("行3000"), std::string::npos);
  // Offsets out of order are not trusted: the file is read whole.
  rows.rows = {rows.end, rows.contentStart};
  window_->ShowHtmlFile("超文本浏览框1", G(path), rows);
  EXPECT_NE(U(window_->HtmlText("超文本浏览框1")).find("行1\n"), std::string::npos);
}

TEST_F(WindowTest, HtmlViewBreaksTheLineAtAStrayParagraphEnd) {
  // 3 and 1000 rows cover both a short and a long table.
  for (int rows : {3, 1000}) {
    SCOPED_TRACE(rows);
    std::string html = "<html><body><p>段落</p><table><tr><th>选择</th></tr>";
    for (int i = 1; i <= rows; ++i) html += "<tr><td>甲</p>乙</p>丙</td></tr>";
    window_->ShowHtml("超文本浏览框1", G(html + "</table></body></html>"));
    const std::string text = U(window_->HtmlText("超文本浏览框1"));
    EXPECT_NE(text.find("段落\n"), std::string::npos) << text.substr(0, 100);
    // Each stray "</p>" inside a cell breaks the line, giving "甲\n乙\n丙".
    EXPECT_NE(text.find("甲\n乙\n丙"), std::string::npos) << text.substr(0, 100);
  }
}

TEST_F(WindowTest, HtmlViewTextIsWholeAndNewContentDropsPendingRows) {
  window_->ShowHtml("超文本浏览框1", LongTable(1000, "甲"));
  EXPECT_NE(U(window_->HtmlText("超文本浏览框1")).find("甲1000\n"), std::string::npos);

  window_->ShowHtml("超文本浏览框1", LongTable(1000, "乙"));
  window_->ShowHtml("超文本浏览框1", LongTable(300, "丙"));
  // Lets any row work still pending run. The "乙" page was replaced before that, so none of its
  // rows may appear.
  for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
  std::string text = U(window_->HtmlText("超文本浏览框1"));
  EXPECT_EQ(text.find("乙"), std::string::npos);
  EXPECT_NE(text.find("丙300\n"), std::string::npos);

  window_->ShowHtml("超文本浏览框1", LongTable(1000, "丁"));
  // SetText replaces the HTML page with plain text and drops the rows still pending for the "丁"
  // page.
  window_->SetText("超文本浏览框1", G("只有这一行"));
  for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(U(window_->HtmlText("超文本浏览框1")), "只有这一行");
}

TEST_F(WindowTest, StatusBarPartsTabsAndProgress) {
  window_->SetPartText("状态条", 0, G(" 当前操作员："));
  window_->SetPartText("状态条", 1, "806402");
  EXPECT_EQ(U(window_->PartText("状态条", 0)), " 当前操作员：");
  EXPECT_EQ(window_->PartText("状态条", 1), "806402");
  EXPECT_EQ(window_->PartText("状态条", 2), "");
  // A part index beyond the three parts reads back as empty.
  EXPECT_EQ(window_->PartText("状态条", 7), "");
  auto parts = Widget<QStatusBar>("状态条")->findChildren<QLabel*>();
  ASSERT_EQ(parts.size(), 3);
  EXPECT_EQ(parts[0]->minimumWidth(), 86);
  EXPECT_EQ(parts[1]->minimumWidth(), 250);
  platform::Rect bar = window_->Geometry("状态条");
  // The bar starts at x 0 and sits at the bottom of the 480-high window, not at the record's (8,
  // 8).
  EXPECT_EQ(bar.x, 0);
  EXPECT_EQ(bar.y + bar.height, 480);

  EXPECT_EQ(U(window_->Text("选择夹1")), "题目");
  auto* tabs = Widget<QTabWidget>("选择夹1");
  ASSERT_NE(tabs, nullptr);
  // "时间" sits inside the tab control, as its container named.
  EXPECT_TRUE(tabs->isAncestorOf(Widget<QLabel>("时间")));

  window_->SetRange("进度条1", 0, 50);
  window_->SetValue("进度条1", 20);
  // 20 lies within the 0 to 50 range set above, so it reads back unchanged.
  EXPECT_EQ(window_->Value("进度条1"), 20);
}

TEST_F(WindowTest, CopiedControlsKeepTheModelsLookAndHandlers) {
  std::vector<std::string> pressed;
  // The handler uses e.control, so a press on a copy reports and changes the copy, not the model.
  window_->Bind("复制标签", platform::kLeftMousePressed, [&](Window& w, const ControlEvent& e) {
    pressed.push_back(e.control);
    w.SetBorder(e.control, 1);
  });
  window_->SetTextColour("复制标签", 0x000000);
  window_->SetBorder("复制标签", 2);
  // Makes 99 copies, named "编号2" to "编号100", each with its own text.
  for (int k = 2; k <= 100; ++k) {
    ASSERT_TRUE(window_->CopyControl("复制标签", "编号" + std::to_string(k)));
    window_->SetText("编号" + std::to_string(k), std::to_string(k));
  }
  // Copying to a name that already exists fails, and so does copying from a control that does not
  // exist.
  EXPECT_FALSE(window_->CopyControl("复制标签", "编号2"));  // the name exists
  EXPECT_FALSE(window_->CopyControl("没有", "编号101"));

  const std::string copy = "编号100";
  platform::Rect model = window_->Geometry("复制标签");
  platform::Rect r = window_->Geometry(copy);
  EXPECT_EQ(r.x, model.x);
  EXPECT_EQ(r.y, model.y);
  EXPECT_EQ(r.width, 30);
  EXPECT_EQ(r.height, 30);
  EXPECT_EQ(window_->Text(copy), "100");
  EXPECT_EQ(window_->Tag(copy), "1");
  EXPECT_EQ(window_->BackColour(copy), 0xECECECu);
  EXPECT_EQ(window_->TextColour(copy), 0x000000u);
  // Border 2 was set on the model before copying, overriding the record's 1, and the copy takes
  // the current value.
  EXPECT_EQ(window_->Border(copy), 2);
  EXPECT_EQ(window_->FontSize(copy), 14);
  EXPECT_TRUE(window_->Visible(copy));
  EXPECT_EQ(Widget<QLabel>(copy.c_str())->parentWidget()->objectName(), QStringLiteral("外形框1"));
  // Copies are appended to the end of the control names.
  EXPECT_EQ(window_->ControlNames().back(), copy);

  PressMouse(*window_, copy);
  EXPECT_EQ(pressed, std::vector<std::string>{copy});
  EXPECT_EQ(window_->Border(copy), 1);
  // Only the pressed copy's border changed; the model keeps 2.
  EXPECT_EQ(window_->Border("复制标签"), 2);

  EXPECT_TRUE(window_->RemoveControl(copy));
  EXPECT_FALSE(window_->Has(copy));
  EXPECT_FALSE(window_->RemoveControl(copy));
}

TEST_F(WindowTest, ScreenshotIsAPngOfTheWindow) {
  testing_support::TempDir dir;
  window_->SetText("标签1", G("中文截图"));
  window_->Show();
  QCoreApplication::processEvents();
  const std::string path = dir.File("窗口.png");
  ASSERT_TRUE(SaveScreenshot(*window_, G(path)));
  QImage image(QString::fromUtf8(path));
  ASSERT_FALSE(image.isNull());
  // The picture has the window's 640 by 480 size.
  EXPECT_EQ(image.width(), 640);
  EXPECT_EQ(image.height(), 480);
}

TEST(MessageBoxTest, TheResponderAnswersWithTheDefaultTitle) {
  std::vector<platform::MessageBoxRecord> boxes;
  platform::SetMessageBoxResponder([&](const platform::MessageBoxRecord& box) {
    boxes.push_back(box);
    // Answers No to boxes with flags 68 and Ok to all others, and records every box it sees.
    return box.flags == 68 ? platform::kAnswerNo : platform::kAnswerOk;
  });
  EXPECT_EQ(platform::ShowMessage(G("确定交卷吗？"), 68), platform::kAnswerNo);
  EXPECT_EQ(platform::ShowMessage(G("失败"), 16, G("信息")), platform::kAnswerOk);
  platform::SetMessageBoxResponder({});
  ASSERT_EQ(boxes.size(), 2u);
  // Without a title argument the box gets the default title "信息：".
  EXPECT_THAT(boxes[0], IsBox("确定交卷吗？", 68, "信息："));
  EXPECT_THAT(boxes[1], IsBox("失败", 16, "信息"));
}

TEST(MessageBoxTest, RealBoxesHaveChineseButtons) {
  int argc = 0;
  platform::StartApplication(argc, nullptr);
  QString yes;
  // Runs inside the box's own loop once it is shown. It finds the visible dialog and clicks the
  // button whose text contains "是".
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QDialog*>(w); box && box->isVisible()) {
        for (auto* button : box->findChildren<QPushButton*>()) {
          if (button->text().contains(QStringLiteral("是"))) {
            yes = button->text();
            button->click();
          }
        }
      }
    }
  });
  EXPECT_EQ(platform::ShowMessage(G("继续吗？"), 68), platform::kAnswerYes);
  // A button containing "是" was found, so the real box uses Chinese button texts.
  EXPECT_FALSE(yes.isEmpty());
}

TEST(TimerTest, TicksUntilStopped) {
  int ticks = 0;
  int id = 0;
  // The lambda reads id by reference. The first tick can only come from a running loop, after
  // StartTimer has returned and id is set.
  id = platform::StartTimer(1, [&] {
    if (++ticks == 5) platform::StopTimer(id);
  });
  EXPECT_NE(id, 0);
  QEventLoop loop;
  QTimer guard;
  // The guard ends the loop once five ticks have arrived.
  QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
    if (ticks >= 5) loop.quit();
  });
  guard.start(1);
  loop.exec();
  // Extra dispatch rounds give a still-running timer the chance to tick a sixth time.
  for (int i = 0; i < 20; ++i) platform::DispatchPendingMessages();
  EXPECT_EQ(ticks, 5);
  platform::StopTimer(id);  // stopping a stopped timer does nothing
}

int g_exitRuns = 0;
void CountExit() { ++g_exitRuns; }

TEST(ApplicationTest, EndProgramEndsTheLoopAndTheExitRoutineRunsOnce) {
  int argc = 0;
  platform::StartApplication(argc, nullptr);
  g_exitRuns = 0;
  // Registers the routine that RunExitRoutine calls.
  platform::RegisterExitRoutine(&CountExit);
  int timer = 0;
  // Fires inside RunMessageLoop, stops itself, then ends the loop with 7.
  timer = platform::StartTimer(1, [&] {
    platform::StopTimer(timer);
    platform::EndProgram(7);
  });
  EXPECT_EQ(platform::RunMessageLoop(), 7);
  platform::RunExitRoutine();
  // The second call must not run the routine again.
  platform::RunExitRoutine();
  EXPECT_EQ(g_exitRuns, 1);
  // Unregisters the routine, so nothing later counts it.
  platform::RegisterExitRoutine(nullptr);
}

void ReportExit() {
  // The counter is printed, so the dying process's output shows how often the routine ran.
  static int runs = 0;
  std::fprintf(stderr, "exit routine %d\n", ++runs);
}

TEST(ApplicationTest, EndProgramOutsideTheLoopExitsAfterTheExitRoutine) {
  auto endProgram = [] {
    platform::RegisterExitRoutine(&ReportExit);
    platform::EndProgram(3);  // std::exit runs the atexit hook too
  };
  // EXPECT_EXIT runs endProgram in a child process. The child must exit with code 3 and print the
  // routine's report once, not twice.
  EXPECT_EXIT(endProgram(), ::testing::ExitedWithCode(3),
              ::testing::AllOf(::testing::HasSubstr("exit routine 1"),
                               ::testing::Not(::testing::HasSubstr("exit routine 2"))));
}

TEST(ApplicationTest, AChineseFontIsInstalled) {
  // Without one every Chinese text and screenshot shows boxes.
  EXPECT_TRUE(platform::HasChineseFont());
}

}  // namespace
