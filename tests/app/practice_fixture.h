// A practice window over questions held in memory or loaded from a generated bank file,
// with every message box recorded and answered.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/practice_window.h"
#include "platform/ui/ui.h"
#include "support/message_boxes.h"
#include "support/test_support.h"

namespace practice_testing {

using testing_support::G;
using testing_support::IsBox;

inline app::QuestionRecord Record(const std::string& id, const std::string& type,
                                  const std::string& did, const std::string& tmnrUtf8,
                                  const std::string& answerUtf8, const std::string& error = "0") {
  app::QuestionRecord q;
  q.Title = G("第" + id + "题");
  q.Tmnr = G(tmnrUtf8);
  q.Answer = G(answerUtf8);
  q.id = id;
  q.did = did;
  q.type = type;
  q.error = error;
  return q;
}

// The record the exam entry makes of a bank question (texts as GBK).
inline app::QuestionRecord Record(const testing_support::BankQuestion& b) {
  return Record(std::to_string(b.id), std::to_string(b.type), std::to_string(b.did), b.tmnr,
                b.answer, std::to_string(b.error));
}

class PracticeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::HasChineseFont()) << "a CJK font is needed for widget tests";
    app::SetUpGlobals();
    app::RunDirectory = dir.path();
    app::UserNumber = "110101";
    app::UserIdentity = G("一号桌");
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRecord& box) {
      boxes.push_back(box);
      return answer;
    });
  }

  void TearDown() override {
    if (window && window->IsOpen()) window->Close();
    platform::DispatchPendingMessages();
    platform::SetMessageBoxResponder({});
    // The program keeps its last bank open until it ends; a test closes it itself.
    if (app::SharedRecordset) app::SharedRecordset->Close();
    if (app::SharedConnection) app::SharedConnection->Close();
    app::OnProgramExit();
  }

  void Load(const std::vector<app::QuestionRecord>& questions) { *app::Questions = questions; }

  void LoadGenerated(int n) {
    app::Questions->clear();
    for (const auto& b : testing_support::GenerateQuestions(n))
      app::Questions->push_back(Record(b));
  }

  platform::Window& Open() {
    window = app::OpenPracticeWindow();
    EXPECT_NE(window, nullptr);
    return *window;
  }

  // The label control of question k (its page must be shown).
  static std::string Label(int k) { return app::NumberLabelControlName(k); }

  std::vector<std::string> VisibleLabelCaptions() {
    std::vector<std::string> captions;
    for (int slot = 1; slot <= 100; ++slot) {
      const std::string name = "编号标签" + std::to_string(slot);
      if (window->Has(name) && window->Visible(name)) captions.push_back(window->Text(name));
    }
    return captions;
  }

  testing_support::TempDir dir;
  platform::Window* window = nullptr;
  std::vector<platform::MessageBoxRecord> boxes;
  int answer = platform::kAnswerOk;
};

}  // namespace practice_testing
