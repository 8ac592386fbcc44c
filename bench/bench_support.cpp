/*
 * Helpers that let the benchmarks act as the user. SetUpWorkspace must run first: it makes a
 * temporary folder, records it for Workspace, and points HOME, the config folder and both run
 * directories into it. QuestionQuery, LoadBank and CloseWindow drive forms and the shared
 * connection and recordset, and PeakMegabytes reads the kernel's peak resident size.
 */
#include "bench_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/bank_choice_window.h"
#include "app/bank_discovery.h"
#include "app/exam_entry_window.h"
#include "app/globals.h"
#include "forms/bank_choice_form.h"
#include "forms/exam_entry_form.h"
#include "platform/core/files.h"
#include "platform/ui/ui.h"

namespace bench_support {
namespace {

std::string& Folder() {
  // Empty until SetUpWorkspace runs; while it is empty, RemoveWorkspace does nothing.
  static std::string folder;
  return folder;
}

}  // namespace

const std::string& Workspace() { return Folder(); }

void SetUpWorkspace() {
  char folder[] = "/tmp/exam-bench-XXXXXX";
  // mkdtemp fills in the X's in place. Without the folder no benchmark can run, so the process
  // exits.
  if (!mkdtemp(folder)) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  Folder() = folder;
  std::filesystem::create_directories(Folder() + "/db");
  std::filesystem::create_directories(Folder() + "/Desktop");
  // The hand-in copies its sheet to the desktop: keep it inside the workspace.
  setenv("HOME", folder, 1);
  setenv("XDG_CONFIG_HOME", (Folder() + "/.config").c_str(), 1);
  platform::SetRunDirectoryForTesting(Folder());
  app::RunDirectory = Folder();
  // Only boxes whose flags equal 68 get Yes; every other box gets OK.
  platform::SetMessageBoxResponder([](const platform::MessageBoxRecord& box) {
    return box.flags == 68 ? static_cast<int>(platform::kAnswerYes)
                           : static_cast<int>(platform::kAnswerOk);
  });
}

void RemoveWorkspace() {
  std::error_code ignored;
  if (!Folder().empty()) std::filesystem::remove_all(Folder(), ignored);
}

std::string QuestionQuery() {
  platform::Window* w = platform::CreateWindowFromForm(forms::BankChoiceForm());
  for (const char* box : {"选择框1", "选择框2", "选择框3"}) w->SetChecked(box, true);
  w->SetChecked("单选框2", true);
  w->SetChecked("单选框4", true);
  w->SetChecked("单选框5", true);
  // Cleared before the statement is built, so the query keeps bank order.
  app::RandomOrder = 0;
  std::string sql = app::BuildQuestionQuery(*w);
  CloseWindow(w);
  return sql;
}

platform::Window* OpenExamEntry() {
  platform::Window* w = platform::CreateWindowFromForm(forms::ExamEntryForm());
  w->Show();
  return w;
}

void LoadBank(const std::string& bankPath, platform::Window& entry) {
  // Built once, on the first call, through a throwaway bank-choice window; every later load reuses
  // the string.
  static const std::string sql = QuestionQuery();
  app::OpenBank(bankPath, "");
  app::SharedRecordset->Attach(*app::SharedConnection);
  app::SharedRecordset->Query(sql);
  app::LoadQuestions(entry);
}

void CloseWindow(platform::Window* window) {
  // A null window is ignored.
  if (!window) return;
  window->Close();
  platform::DispatchPendingMessages();
  // Outside a running message loop nothing deletes a closed window: without this every
  // iteration would keep its window and the peak memory would count them all.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double PeakMegabytes() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  // VmHWM is given in kB. atof skips the spaces and stops at " kB", so "VmHWM:   204800 kB" gives
  // 200 MB. An unreadable file gives 0.
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
  std::fclose(f);
  return kb / 1024.0;
}

}  // namespace bench_support
