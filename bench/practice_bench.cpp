// Opening the practice window and turning its pages on a bank of 100,000 questions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "app/globals.h"
#include "app/practice_window.h"
#include "platform/core/text.h"
#include "platform/ui/test_input.h"
#include "platform/ui/ui.h"

namespace {

using platform::test_input::Click;
using platform::test_input::PressMouse;

// The size of the in-memory question list, and the CurrentQuestion value at which BM_NextQuestion
// presses a number label before going on.
constexpr int kQuestions = 100000;

// Fills the global list with n records that share a GBK title and GBK options, four options and
// answer A. Ids run 1..n and the type cycles 0, 1, 2, so question 5 has type 1.
void LoadQuestions(int n) {
  app::Questions->clear();
  app::Questions->reserve(n);
  const std::string title = platform::Gbk("下列关于安全驾驶的说法，哪个是对的？");
  const std::string options = platform::Gbk("选项一|选项二|选项三|选项四");
  // Whole strings, not literals: GCC 12 warns (-Wrestrict) wrongly on assigning a literal.
  const std::string answer = "A", did = "4", error = "0";
  for (int i = 1; i <= n; ++i) {
    app::QuestionRecord q;
    q.Title = title;
    q.Tmnr = options;
    q.Answer = answer;
    q.id = std::to_string(i);
    q.did = did;
    q.type = std::to_string((i - 1) % 3);
    q.error = error;
    app::Questions->push_back(std::move(q));
  }
}

void BM_OpenPracticeWindow(benchmark::State& state) {
  for (auto _ : state) {
    platform::Window* window = app::OpenPracticeWindow();
    // Only the opening is timed; the close and the message dispatch that completes it are left
    // out.
    state.PauseTiming();
    window->Close();
    platform::DispatchPendingMessages();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenPracticeWindow)->Unit(benchmark::kMillisecond);

void BM_TurnEveryPage(benchmark::State& state) {
  platform::Window* window = app::OpenPracticeWindow();
  for (auto _ : state) {
    // Starting from page 1, PageCount-1 clicks on 按钮4 reach the last page. The way back with 按钮3
    // is untimed, so each pass starts again on page 1.
    for (int page = 1; page < app::PageCount; ++page) Click(*window, "按钮4");
    state.PauseTiming();
    while (app::CurrentPage > 1) Click(*window, "按钮3");
    state.ResumeTiming();
  }
  state.counters["pages"] = app::PageCount;
  window->Close();
  platform::DispatchPendingMessages();
}
BENCHMARK(BM_TurnEveryPage)->Unit(benchmark::kMillisecond);

void BM_NextQuestion(benchmark::State& state) {
  platform::Window* window = app::OpenPracticeWindow();
  for (auto _ : state) {
    Click(*window, "下一题");
    // When CurrentQuestion reaches kQuestions, number label 1 is pressed outside the timing,
    // before the next click.
    if (app::CurrentQuestion >= kQuestions) {
      state.PauseTiming();
      PressMouse(*window, app::NumberLabelControlName(1));
      state.ResumeTiming();
    }
  }
  window->Close();
  platform::DispatchPendingMessages();
}
BENCHMARK(BM_NextQuestion)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  app::SetUpGlobals();
  // Questions are loaded before any window opens, and every benchmark reads this one list.
  LoadQuestions(kQuestions);
  // A folder of its own: the window deletes temp.htm there when it closes.
  char folder[] = "/tmp/practice-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  app::RunDirectory = folder;
  platform::SetMessageBoxResponder(
      [](const platform::MessageBoxRecord&) { return static_cast<int>(platform::kAnswerOk); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  app::OnProgramExit();
  rmdir(folder);
  return 0;
}
