// Fixtures for tests that run the program's start-up, bank and window code against a run
// directory of their own.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/bank_choice_window.h"
#include "app/bank_discovery.h"
#include "app/globals.h"
#include "app/start_program.h"
#include "main_window.h"
#include "platform/core/files.h"
#include "platform/ui/test_input.h"
#include "platform/ui/ui.h"
#include "support/message_boxes.h"
#include "support/test_support.h"

namespace testing_support {

// A run directory of its own and fresh globals; at the end the bank the program keeps open
// is closed and the globals released.
class RunDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetRunDirectoryForTesting(tmp.path());
    app::SetUpGlobals();
  }
  void TearDown() override {
    // The program keeps its last bank open until it ends; a test closes it itself.
    if (app::SharedRecordset) app::SharedRecordset->Close();
    if (app::SharedConnection) app::SharedConnection->Close();
    app::OnProgramExit();
    platform::SetRunDirectoryForTesting("");
  }

  // A file in the bank folder db/ of the run directory.
  std::string Bank(const std::string& name) const { return tmp.path() + "/db/" + name; }
  // Makes the bank folder, empty: whatever it held before is removed.
  void EmptyBankFolder() const {
    std::filesystem::remove_all(tmp.path() + "/db");
    ::mkdir((tmp.path() + "/db").c_str(), 0700);
  }

  TempDir tmp;
};

// The run directory with an empty bank folder, and every message box recorded and answered
// OK; at the end every window is closed.
class AppWindowsTest : public RunDirectoryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::HasChineseFont());
    RunDirectoryTest::SetUp();
    EmptyBankFolder();
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRecord& box) {
      boxes.push_back(box);
      return static_cast<int>(platform::kAnswerOk);
    });
  }
  void TearDown() override {
    // Closing the bank-choice window ends the program with code 0 (-1: it was not open).
    const int code = CloseAllWindows();
    if (code != -1) {
      EXPECT_EQ(code, 0);
    }
    platform::SetMessageBoxResponder({});
    RunDirectoryTest::TearDown();
  }

  // Discovery over the banks made so far, then the bank-choice window; the test ends with a
  // failure when it does not open.
  platform::Window& OpenBankChoice() {
    app::EnumerateBanks();
    platform::Window* w = app::BankChoiceWindow::Load();
    if (!w) throw std::runtime_error("the bank-choice window did not open");
    return *w;
  }

  // Chooses the bank at `item` of the list and presses "进入系统"; the exam-entry window, or
  // null.
  static platform::Window* EnterSystem(platform::Window& choice, int item = 0) {
    choice.SetCurrentItem("组合框1", item);
    platform::test_input::Click(choice, "按钮1");
    return platform::FindWindow("ExamEntryWindow");
  }

  // Types the identity `number` and presses "进入考场"; the exam-entry window while it stays
  // open, null once the questions were loaded and it closed.
  static platform::Window* EnterExam(platform::Window& entry, const std::string& number) {
    platform::test_input::TypeText(entry, "身份证编辑框", number);
    platform::test_input::Click(entry, "按钮1");
    platform::DispatchPendingMessages();
    return platform::FindWindow("ExamEntryWindow");
  }

  // Runs the program from its start as main does; `user` acts on the bank-choice window once
  // it is open, then the bank is closed and the window with it, which ends the program.
  // Returns the program's exit code.
  int RunProgram(const std::function<void(platform::Window& choice)>& user) {
    app::OnProgramExit();  // the program sets up its own state
    int timer = 0;
    timer = platform::StartTimer(10, [&] {
      // The start-up work dispatches messages too: wait for the first window.
      platform::Window* choice = platform::FindWindow("BankChoiceWindow");
      if (!choice) return;
      platform::StopTimer(timer);
      user(*choice);
      app::SharedRecordset->Close();
      app::SharedConnection->Close();
      choice->Close();  // ends the program
    });
    int argc = 1;
    char name[] = "exam-practice";
    char* argv[] = {name, nullptr};
    const int code = app::StartProgram(argc, argv);
    platform::RunExitRoutine();  // as the end of main would
    app::SetUpGlobals();         // for the fixture's own exit
    return code;
  }

  std::vector<platform::MessageBoxRecord> boxes;
};

}  // namespace testing_support
