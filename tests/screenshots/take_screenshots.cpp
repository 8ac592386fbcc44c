// Saves pictures of the four windows as a user sees them, driving the real windows over a
// copy of a bank file: take-screenshots <bank file> <output folder>. Everything it
// writes (the answer sheet, its desktop copy) stays in a temporary folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/bank_choice_window.h"
#include "app/bank_editor_window.h"
#include "app/globals.h"
#include "app/start_program.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/ui/test_input.h"
#include "platform/ui/ui.h"

namespace {

using platform::test_input::Click;
using platform::test_input::SaveScreenshot;
using platform::test_input::TypeText;

// Lets the windows lay out and paint before a picture is taken.
void Settle(int milliseconds = 200) {
  for (int i = 0; i < milliseconds / 20; ++i) {
    platform::DispatchPendingMessages();
    usleep(20000);
  }
}

bool Save(platform::Window* window, const std::string& folder, const char* name,
          int settleMilliseconds = 200) {
  Settle(settleMilliseconds);
  const std::string path = folder + "/" + name;
  if (!window || !SaveScreenshot(*window, platform::Utf8ToGbkText(path))) {
    std::fprintf(stderr, "could not save %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <bank file> <output folder>\n", argv[0]);
    return 2;
  }
  const std::string bankFile = argv[1];
  const std::string outFolder = argv[2];
  platform::StartApplication(argc, argv);
  if (!platform::HasChineseFont()) {
    std::fprintf(stderr, "no font with Chinese characters is installed\n");
    return 1;
  }

  char pattern[] = "/tmp/exam-screenshots-XXXXXX";
  const char* run = mkdtemp(pattern);
  if (!run) return 1;
  const std::string runDir = run;
  mkdir((runDir + "/db").c_str(), 0755);
  mkdir((runDir + "/Desktop").c_str(), 0755);
  if (!platform::CopyFileReplacing(platform::Utf8ToGbkText(bankFile),
                                   platform::Utf8ToGbkText(runDir + "/db/sample.db"))) {
    std::fprintf(stderr, "cannot read %s\n", bankFile.c_str());
    return 1;
  }
  setenv("HOME", runDir.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (runDir + "/config").c_str(), 1);
  platform::SetRunDirectoryForTesting(platform::Utf8ToGbkText(runDir));
  platform::SetMessageBoxResponder(
      [](const platform::MessageBoxRecord&) { return static_cast<int>(platform::kAnswerYes); });

  app::SetUpGlobals();
  app::RunStartupWork();
  bool ok = true;

  platform::Window* choice = app::BankChoiceWindow::Load();
  if (!choice) return 1;
  choice->SetCurrentItem("组合框1", 0);
  Click(*choice, "选择框2");
  Click(*choice, "选择框3");
  ok &= Save(choice, outFolder, "1-bank-choice.png");
  Click(*choice, "按钮1");

  platform::Window* entry = platform::FindWindow("ExamEntryWindow");
  TypeText(*entry, "身份证编辑框", "806402");
  ok &= Save(entry, outFolder, "2-exam-entry.png");
  Click(*entry, "按钮1");

  platform::Window* practice = platform::FindWindow("PracticeWindow");
  if (!practice || app::Questions->empty()) return 1;
  // A few answers, right and wrong, so the number labels show their colours.
  for (int k = 0; k < 4 && k < static_cast<int>(app::Questions->size()); ++k) {
    const app::QuestionRecord& q = (*app::Questions)[k];
    if (q.type == "0") Click(*practice, k % 2 ? (q.Answer == "A" ? "B" : "A") : q.Answer);
    if (q.type == "1")
      for (char letter : q.Answer) Click(*practice, std::string(2, letter));
    if (q.type == "2") Click(*practice, k % 2 ? "B" : "A");
    Click(*practice, "下一题");
  }
  // Long enough for the countdown to show its first time (its second tick).
  ok &= Save(practice, outFolder, "3-practice.png", 2300);

  platform::Window* editor = app::LoadBankEditorWindow();
  if (!editor) return 1;
  editor->Show();
  editor->GridSetFocus("题库表", 3, 1);
  ok &= Save(editor, outFolder, "4-bank-editor.png");
  editor->Close();

  Click(*practice, "交卷");
  ok &= Save(practice, outFolder, "5-answer-sheet.png");

  std::error_code error;
  std::filesystem::remove_all(runDir, error);
  std::fflush(stdout);
  platform::EndProgram(ok ? 0 : 1);
  return ok ? 0 : 1;
}
