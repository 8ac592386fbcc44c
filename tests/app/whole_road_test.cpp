// The whole road a user takes, on the real windows over a generated bank: start-up, bank
// choice, exam entry, answering, a favourite, the hand-in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "app/answer_sheet.h"
#include "app/bank_choice_window.h"
#include "app/globals.h"
#include "app/layout.h"
#include "app/start_program.h"
#include "main_window.h"
#include "platform/core/files.h"
#include "platform/ui/test_input.h"
#include "platform/ui/ui.h"
#include "support/test_support.h"

namespace {

using platform::test_input::Click;
using platform::test_input::PressMouse;
using platform::test_input::TypeText;
using testing_support::G;
using testing_support::QueryOne;

TEST(WholeRoad, FromStartUpToTheHandedInSheet) {
  ASSERT_TRUE(platform::HasChineseFont());
  testing_support::TempDir dir;
  mkdir(dir.File("db").c_str(), 0755);
  mkdir(dir.File("Desktop").c_str(), 0755);
  const std::string bank = dir.File("db/bank.db");
  const auto generated = testing_support::GenerateQuestions(12);
  testing_support::MakeBank(bank, "驾驶员理论", generated);
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
  platform::SetRunDirectoryForTesting(dir.path());
  std::vector<platform::MessageBoxRecord> boxes;
  platform::SetMessageBoxResponder([&boxes](const platform::MessageBoxRecord& box) {
    boxes.push_back(box);
    return platform::kAnswerYes;
  });

  // Start-up and the bank choice: every type, in id order, all questions.
  app::SetUpGlobals();
  app::RunStartupWork();
  ASSERT_EQ(app::BankList->size(), 1u);
  platform::Window* choice = app::BankChoiceWindow::Load();
  ASSERT_NE(choice, nullptr);
  ASSERT_EQ(choice->ItemCount("组合框1"), 1);
  EXPECT_EQ(choice->Caption(), G("题库选择"));
  choice->SetCurrentItem("组合框1", 0);
  Click(*choice, "选择框2");
  Click(*choice, "选择框3");
  Click(*choice, "按钮1");

  // Exam entry.
  platform::Window* entry = platform::FindWindow("ExamEntryWindow");
  ASSERT_NE(entry, nullptr);
  TypeText(*entry, "身份证编辑框", "4401");
  Click(*entry, "按钮1");
  platform::DispatchPendingMessages();
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(app::Questions->size(), 12u);

  platform::Window* practice = platform::FindWindow("PracticeWindow");
  ASSERT_NE(practice, nullptr);
  EXPECT_FALSE(practice->Visible("题库管理按钮"));
  ASSERT_EQ(app::CurrentQuestion, 1);

  // Question 1 (single choice): right. Question 2 (multiple): only its first letter, wrong.
  // Question 3 (true/false) stays open. Question 4 (single): wrong. Question 5 (multiple):
  // every letter, right.
  const auto& q = *app::Questions;
  Click(*practice, q[0].Answer);
  Click(*practice, "下一题");
  ASSERT_EQ(app::CurrentQuestion, 2);
  Click(*practice, std::string(1, q[1].Answer[0]) + q[1].Answer[0]);
  Click(*practice, "下一题");
  Click(*practice, "下一题");
  ASSERT_EQ(app::CurrentQuestion, 4);
  Click(*practice, q[3].Answer == "A" ? "B" : "A");
  Click(*practice, "下一题");
  for (char letter : q[4].Answer) Click(*practice, std::string(2, letter));
  EXPECT_EQ(q[0].Chosen, q[0].Answer);
  EXPECT_NE(q[1].Chosen, q[1].Answer);
  EXPECT_EQ(q[4].Chosen, q[4].Answer);

  // Question 5 becomes a favourite, in the bank file at once.
  ASSERT_EQ(QueryOne(bank, "SELECT error FROM KS_SJTK WHERE id=5"), "0");
  PressMouse(*practice, "透明标签13");
  EXPECT_EQ(QueryOne(bank, "SELECT error FROM KS_SJTK WHERE id=5"), "1");

  // The hand-in.
  boxes.clear();
  Click(*practice, "交卷");
  ASSERT_EQ(boxes.size(), 1u);
  const std::string sheet = app::BuildAnswerSheet(q).html;
  EXPECT_EQ(practice->Text("透明标签12"), G("得分为 【   2   】 分"));
  std::string onDisk, onDesktop;
  ASSERT_TRUE(platform::ReadFileBytes(dir.File("temp.htm"), onDisk));
  EXPECT_EQ(onDisk, sheet);
  ASSERT_TRUE(platform::ReadFileBytes(G(dir.File("Desktop/做题结果.htm")), onDesktop));
  EXPECT_EQ(onDesktop, sheet);
  EXPECT_NE(onDisk.find("<td>12</td>"), std::string::npos);
  EXPECT_NE(onDisk.find("<h2>" + q[1].Chosen + "</h2>"), std::string::npos);
  EXPECT_NE(practice->HtmlText("超文本浏览框1").find(G("未答")), std::string::npos);
  EXPECT_EQ(practice->Geometry("超文本浏览框1").width, 792);

  // Closing the practice window takes the sheet away; the desktop copy stays.
  practice->Close();
  platform::DispatchPendingMessages();
  EXPECT_FALSE(platform::FileExists(dir.File("temp.htm")));
  EXPECT_TRUE(platform::FileExists(G(dir.File("Desktop/做题结果.htm"))));

  app::RefreshEnterSystemButton();
  EXPECT_TRUE(choice->Enabled("按钮1"));
  EXPECT_EQ(testing_support::CloseAllWindows(), 0);
  platform::SetMessageBoxResponder({});
  platform::SetRunDirectoryForTesting("");
  setenv("HOME", oldHome.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  app::SharedConnection->Close();
  app::OnProgramExit();
}

}  // namespace
