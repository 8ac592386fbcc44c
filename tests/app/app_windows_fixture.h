// A run directory of its own with an empty db/ folder, fresh globals, and every message box
// recorded and answered OK; at the end every window closed and the globals released.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "app/globals.h"
#include "main_window.h"
#include "platform/core/files.h"
#include "platform/ui/ui.h"
#include "support/message_boxes.h"
#include "support/test_support.h"

namespace testing_support {

class AppWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::HasChineseFont());
    platform::SetRunDirectoryForTesting(tmp.path());
    ::mkdir((tmp.path() + "/db").c_str(), 0700);
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRecord& box) {
      boxes.push_back(box);
      return static_cast<int>(platform::kAnswerOk);
    });
    app::SetUpGlobals();
  }
  void TearDown() override {
    // Closing the bank-choice window ends the program with code 0 (-1: it was not open).
    const int code = CloseAllWindows();
    if (code != -1) {
      EXPECT_EQ(code, 0);
    }
    platform::SetMessageBoxResponder({});
    // The program keeps its last bank open until it ends; a test closes it itself.
    if (app::SharedRecordset) app::SharedRecordset->Close();
    if (app::SharedConnection) app::SharedConnection->Close();
    app::OnProgramExit();
    platform::SetRunDirectoryForTesting("");
  }

  std::string Bank(const std::string& name) const { return tmp.path() + "/db/" + name; }

  TempDir tmp;
  std::vector<platform::MessageBoxRecord> boxes;
};

}  // namespace testing_support
