#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/answer_sheet.h"
#include "app/globals.h"
#include "platform/core/files.h"
#include "platform/ui/ui.h"
#include "support/message_boxes.h"
#include "support/test_support.h"

namespace {

using testing_support::G;
using testing_support::IsBox;

// An environment variable set for one test and restored after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// The two controls of the practice window that the hand-in writes.
platform::FormRecord SheetForm() {
  platform::FormRecord f;
  f.name = "PracticeWindow";
  f.width = 1024;
  f.height = 700;
  platform::ControlRecord view;
  view.kind = platform::ControlKind::HtmlView;
  view.name = "超文本浏览框1";
  view.x = 216, view.y = 8, view.width = 56, view.height = 24;
  view.visible = false;
  platform::ControlRecord score;
  score.kind = platform::ControlKind::TransparentLabel;
  score.name = "透明标签12";
  score.width = 195, score.height = 19;
  f.controls = {view, score};
  return f;
}

// Paths here are UTF-8, as the test builds them.
std::string ReadAll(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(G(path), bytes);
  return bytes;
}

class HandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::SetUpGlobals();
    mkdir(dir_.File("run").c_str(), 0755);
    mkdir(dir_.File("home").c_str(), 0755);
    mkdir(dir_.File("home/Desktop").c_str(), 0755);
    app::RunDirectory = dir_.File("run");
    app::QuestionRecord right, wrong, open;
    right.Title = G("红灯停"), right.Tmnr = G("停|行"), right.Answer = "A", right.Chosen = "A";
    wrong.Title = G("<b>绿灯</b>"), wrong.Tmnr = G("行|停"), wrong.Answer = "A", wrong.Chosen = "B";
    open.Title = G("黄灯"), open.Tmnr = G("等|行"), open.Answer = "A";
    *app::Questions = {right, wrong, open};
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRecord& box) {
      boxes_.push_back(box);
      return answer_;
    });
    window_ = platform::CreateWindowFromForm(SheetForm());
    window_->Show();
  }
  void TearDown() override {
    window_->Close();
    platform::DispatchPendingMessages();
    platform::SetMessageBoxResponder({});
    app::OnProgramExit();
  }

  std::string Desktop(const std::string& folder = "home/Desktop") {
    return dir_.File(folder) + "/" + "做题结果.htm";
  }

  // `n` questions titled 第1题 … 第n题, each answered right: a sheet long enough to be shown a
  // row at a time.
  void LoadNumberedQuestions(int n) {
    app::QuestionRecord q;
    q.Tmnr = G("甲|乙"), q.Answer = "A", q.Chosen = "A";
    app::Questions->clear();
    for (int i = 1; i <= n; ++i) {
      q.Title = G("第") + std::to_string(i) + G("题");
      app::Questions->push_back(q);
    }
  }

  testing_support::TempDir dir_;
  ScopedEnv home_{"HOME", dir_.File("home")};
  ScopedEnv config_{"XDG_CONFIG_HOME", dir_.File("config")};
  platform::Window* window_ = nullptr;
  std::vector<platform::MessageBoxRecord> boxes_;
  int answer_ = platform::kAnswerYes;
};

TEST_F(HandInTest, WritesShowsAndCopiesTheSheetWithTheScore) {
  std::ofstream(Desktop()) << "an older sheet";
  app::OnHandInClicked(*window_);

  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_THAT(boxes_[0], IsBox("是否现在交卷吗？如果是按错您可以现在点击否按钮！", 68, "信息："));

  const std::string sheet = app::BuildAnswerSheet(*app::Questions).html;
  EXPECT_EQ(ReadAll(app::RunDirectory + "/temp.htm"), sheet);
  EXPECT_EQ(ReadAll(Desktop()), sheet);
  EXPECT_EQ(window_->Text("透明标签12"), G("得分为 【   1   】 分"));

  platform::Rect view = window_->Geometry("超文本浏览框1");
  EXPECT_EQ(view.x, 216);
  EXPECT_EQ(view.y, 8);
  EXPECT_EQ(view.width, 792);
  EXPECT_EQ(view.height, 600);
  EXPECT_TRUE(window_->Visible("超文本浏览框1"));
  const std::string shown = window_->HtmlText("超文本浏览框1");
  EXPECT_NE(shown.find(G("红灯停")), std::string::npos);
  EXPECT_NE(shown.find(G("<b>绿灯</b>")), std::string::npos);  // shown as text, not markup
  EXPECT_NE(shown.find(G("未答")), std::string::npos);
}

TEST_F(HandInTest, ASecondHandInRewritesFromTheAnswersOfThatMoment) {
  app::OnHandInClicked(*window_);
  (*app::Questions)[2].Chosen = "A";
  app::OnHandInClicked(*window_);
  EXPECT_EQ(window_->Text("透明标签12"), G("得分为 【   2   】 分"));
  EXPECT_EQ(ReadAll(Desktop()), app::BuildAnswerSheet(*app::Questions).html);
}

TEST_F(HandInTest, AnsweringNoChangesNothing) {
  answer_ = platform::kAnswerNo;
  app::OnHandInClicked(*window_);
  EXPECT_FALSE(platform::FileExists(app::RunDirectory + "/temp.htm"));
  EXPECT_FALSE(platform::FileExists(G(Desktop())));
  EXPECT_EQ(window_->Text("透明标签12"), "");
  EXPECT_FALSE(window_->Visible("超文本浏览框1"));
}

TEST_F(HandInTest, TheCopyGoesToTheXdgDesktopFolder) {
  mkdir(dir_.File("config").c_str(), 0755);
  mkdir(dir_.File("home/桌面").c_str(), 0755);
  std::ofstream(dir_.File("config/user-dirs.dirs")) << "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n";
  app::OnHandInClicked(*window_);
  EXPECT_EQ(ReadAll(Desktop("home/桌面")), app::BuildAnswerSheet(*app::Questions).html);
  EXPECT_FALSE(platform::FileExists(G(Desktop())));
}

// Files may grow to `bytes` while it lives; a write beyond fails (as on a full disk) instead
// of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST_F(HandInTest, AnUnwritableSheetIsReportedAndNothingStaleIsShownOrCopied) {
  struct Case {
    const char* name;
    std::string runDirectory;
    rlim_t sizeLimit;  // 0: none
  } cases[] = {
      // temp.htm taken by a folder: unwritable for any user, root included.
      {"temp.htm is a folder", dir_.File("run"), 0},
      {"run directory missing", dir_.File("no such folder"), 0},
      // Opened, but the writes fail part-way (no space left).
      {"temp.htm cut short", dir_.File("full"), 512},
  };
  mkdir(dir_.File("run/temp.htm").c_str(), 0755);
  mkdir(dir_.File("full").c_str(), 0755);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Desktop()) << "an older sheet";
    app::RunDirectory = c.runDirectory;
    boxes_.clear();
    {
      std::optional<FileSizeLimit> limit;
      if (c.sizeLimit) limit.emplace(c.sizeLimit);
      app::OnHandInClicked(*window_);
    }
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_THAT(boxes_[1], IsBox("答题卡保存失败！", 16, "错误："));
    EXPECT_EQ(ReadAll(Desktop()), "an older sheet");
    EXPECT_FALSE(std::filesystem::exists(Desktop() + ".part"));
    EXPECT_FALSE(window_->Visible("超文本浏览框1"));
    EXPECT_EQ(window_->Text("透明标签12"), "");
  }
}

TEST_F(HandInTest, AReadOnlyRunDirectoryIsReported) {
  chmod(dir_.File("run").c_str(), 0555);
  testing_support::PermissionsEnforced permissions;
  if (!permissions.enforced()) GTEST_SKIP() << "file permissions cannot be made to hold here";
  app::OnHandInClicked(*window_);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].text, G("答题卡保存失败！"));
  EXPECT_FALSE(platform::FileExists(G(dir_.File("run/temp.htm"))));
  EXPECT_FALSE(platform::FileExists(G(Desktop())));
}

// A sheet of many rows is shown from temp.htm a row at a time; once temp.htm is gone, as
// closing the window removes it, the view still shows the sheet it was given.
TEST_F(HandInTest, ALongSheetIsShownFromTheFileItWasWrittenTo) {
  LoadNumberedQuestions(600);
  app::OnHandInClicked(*window_);
  const std::string sheet = app::BuildAnswerSheet(*app::Questions).html;
  EXPECT_EQ(ReadAll(app::RunDirectory + "/temp.htm"), sheet);
  EXPECT_EQ(ReadAll(Desktop()), sheet);
  EXPECT_EQ(window_->Text("透明标签12"), G("得分为 【   600   】 分"));
  ASSERT_TRUE(platform::RemoveFile(app::RunDirectory + "/temp.htm"));
  const std::string shown = window_->HtmlText("超文本浏览框1");
  for (const char* title : {"第1题", "第300题", "第600题"})
    EXPECT_NE(shown.find(G(title)), std::string::npos) << title;
}

// A second hand-in that fails part-way leaves the first sheet whole: the file beside the
// program and the view that shows it a row at a time.
TEST_F(HandInTest, AFailedSecondHandInLeavesTheFirstSheetWhole) {
  LoadNumberedQuestions(600);
  app::OnHandInClicked(*window_);
  const std::string sheet = ReadAll(app::RunDirectory + "/temp.htm");
  const std::string shown = window_->HtmlText("超文本浏览框1");
  ASSERT_NE(shown.find(G("第600题")), std::string::npos);
  {
    FileSizeLimit limit(20 * 1024);
    app::OnHandInClicked(*window_);
  }
  ASSERT_EQ(boxes_.size(), 3u);  // each hand-in asks first
  EXPECT_THAT(boxes_[2], IsBox("答题卡保存失败！", 16, "错误："));
  EXPECT_EQ(ReadAll(app::RunDirectory + "/temp.htm"), sheet);
  EXPECT_EQ(window_->HtmlText("超文本浏览框1"), shown);
  EXPECT_FALSE(std::filesystem::exists(app::RunDirectory + "/temp.htm.part"));
}

// The copy is written to a file of its own: a link lying under the side file's name is
// neither written through nor put in the copy's place.
TEST_F(HandInTest, ALinkUnderTheCopysSideNameIsNotWrittenThrough) {
  std::ofstream(dir_.File("elsewhere")) << "precious";
  ASSERT_EQ(symlink(dir_.File("elsewhere").c_str(), (Desktop() + ".part").c_str()), 0);
  app::OnHandInClicked(*window_);
  EXPECT_EQ(ReadAll(dir_.File("elsewhere")), "precious");
  struct stat st {};
  ASSERT_EQ(lstat(Desktop().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadAll(Desktop()), app::BuildAnswerSheet(*app::Questions).html);
}

// Without a desktop folder the sheet is still written and shown; no folder is made.
TEST_F(HandInTest, AMissingDesktopFolderStillShowsTheSheet) {
  std::filesystem::remove_all(dir_.File("home/Desktop"));
  app::OnHandInClicked(*window_);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(window_->Visible("超文本浏览框1"));
  EXPECT_EQ(ReadAll(dir_.File("run/temp.htm")), app::BuildAnswerSheet(*app::Questions).html);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("home/Desktop")));
}

}  // namespace
