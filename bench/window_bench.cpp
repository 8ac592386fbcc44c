// The steps the user sees on generated banks: "进入系统" to the loaded questions, the
// practice window, the hand-in and the question-bank editor.
#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include "app/answer_sheet.h"
#include "app/bank_discovery.h"
#include "app/bank_editor_window.h"
#include "app/globals.h"
#include "app/practice_window.h"
#include "bank_generator.h"
#include "bench_support.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/ui/test_input.h"
#include "platform/ui/ui.h"

namespace {

using bench_support::CloseWindow;
using platform::test_input::Click;

void BM_Loading(benchmark::State& state) {
  const std::string bank = bank_generator::CachedBank(static_cast<int>(state.range(0)));
  platform::Window* entry = bench_support::OpenExamEntry();
  for (auto _ : state) bench_support::LoadBank(bank, *entry);
  if (static_cast<int>(app::Questions->size()) != state.range(0))
    state.SkipWithError("questions missing");
  CloseWindow(entry);
}
BENCHMARK(BM_Loading)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Questions of a bank of n loaded as "进入系统" leaves them, every other one answered.
void EnsureQuestions(int n) {
  static int loaded = 0;
  if (loaded == n) return;
  platform::Window* entry = bench_support::OpenExamEntry();
  bench_support::LoadBank(bank_generator::CachedBank(n), *entry);
  CloseWindow(entry);
  for (std::size_t i = 0; i < app::Questions->size(); i += 2) {
    app::QuestionRecord& q = (*app::Questions)[i];
    q.Chosen = i % 4 == 0 ? q.Answer : std::string("A");
  }
  loaded = n;
}

void BM_PracticeOpen(benchmark::State& state) {
  EnsureQuestions(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    platform::Window* w = app::OpenPracticeWindow();
    platform::DispatchPendingMessages();
    state.PauseTiming();
    CloseWindow(w);
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = bench_support::PeakMegabytes();
}
BENCHMARK(BM_PracticeOpen)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every page of number labels in turn with the "next page" button.
void BM_PracticeTurnPages(benchmark::State& state) {
  EnsureQuestions(static_cast<int>(state.range(0)));
  platform::Window* w = app::OpenPracticeWindow();
  for (auto _ : state) {
    for (int page = 1; page < app::PageCount; ++page) Click(*w, "按钮4");
    platform::DispatchPendingMessages();
    state.PauseTiming();
    while (app::CurrentPage > 1) Click(*w, "按钮3");
    state.ResumeTiming();
  }
  state.counters["pages"] = app::PageCount;
  state.counters["peak_MB"] = bench_support::PeakMegabytes();
  CloseWindow(w);
}
BENCHMARK(BM_PracticeTurnPages)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The hand-in's sheet: built from the questions and written to temp.htm as it is built.
void BM_SheetWrite(benchmark::State& state) {
  EnsureQuestions(static_cast<int>(state.range(0)));
  const std::string path = app::RunDirectory + "/temp.htm";
  std::size_t bytes = 0;
  for (auto _ : state) {
    platform::FileWriter file(path, platform::FileWriter::kWhole);
    platform::HtmlTableRows rows;
    bytes = 0;
    app::WriteAnswerSheet(
        *app::Questions,
        [&](std::string_view piece) {
          file.Write(piece);
          bytes += piece.size();
        },
        rows);
    if (!file.Finish()) state.SkipWithError("write failed");
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_SheetWrite)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SheetWriteFloor(benchmark::State& state) {
  EnsureQuestions(static_cast<int>(state.range(0)));
  const std::string bytes(app::BuildAnswerSheet(*app::Questions).html.size(), 'x');
  const std::string path = app::RunDirectory + "/floor.htm";
  for (auto _ : state) platform::WriteFileBytes(path, bytes);
}
BENCHMARK(BM_SheetWriteFloor)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The sheet shown in the practice window's HTML view as the hand-in shows it, laid out by
// the toolkit.
void BM_SheetShow(benchmark::State& state) {
  EnsureQuestions(static_cast<int>(state.range(0)));
  const std::string path = app::RunDirectory + "/temp.htm";
  platform::HtmlTableRows rows;
  {
    platform::FileWriter file(path, platform::FileWriter::kWhole);
    app::WriteAnswerSheet(
        *app::Questions, [&](std::string_view piece) { file.Write(piece); }, rows);
    if (!file.Finish()) state.SkipWithError("write failed");
  }
  platform::Window* w = app::OpenPracticeWindow();
  for (auto _ : state) {
    app::ShowSheetInView(*w, path, rows);
    platform::DispatchPendingMessages();
  }
  CloseWindow(w);
}
BENCHMARK(BM_SheetShow)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The scroll area of the sheet's rows in the practice window's HTML view.
QAbstractScrollArea* SheetRows() {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QStringLiteral("html_page_rows"))
      return static_cast<QAbstractScrollArea*>(w);
  return nullptr;
}

// "交卷" (answered Yes) until the sheet is painted in the view: the sheet built and written,
// the desktop copy, the view given the page and painted once.
void BM_HandIn(benchmark::State& state) {
  EnsureQuestions(static_cast<int>(state.range(0)));
  platform::Window* w = app::OpenPracticeWindow();
  w->Show();
  platform::DispatchPendingMessages();
  for (auto _ : state) {
    Click(*w, "交卷");
    platform::DispatchPendingMessages();
    w->Repaint("超文本浏览框1");
  }
  state.counters["peak_MB"] = bench_support::PeakMegabytes();
  CloseWindow(w);
}
BENCHMARK(BM_HandIn)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// "交卷" until the last row is painted: the hand-in, then the view scrolled to its end.
// Counter longest_ms: the longest single step of scrolling through the sheet a page at a
// time from 50 places spread over it (each step lays out and paints the rows coming on
// screen), the longest the event loop waits while the user scrolls.
void BM_HandInLastRow(benchmark::State& state) {
  EnsureQuestions(static_cast<int>(state.range(0)));
  platform::Window* w = app::OpenPracticeWindow();
  w->Show();
  platform::DispatchPendingMessages();
  double longest = 0;
  for (auto _ : state) {
    Click(*w, "交卷");
    platform::DispatchPendingMessages();
    QAbstractScrollArea* rows = SheetRows();
    if (rows) {
      rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
      rows->viewport()->repaint();
    }
    state.PauseTiming();
    if (rows) {
      QScrollBar* bar = rows->verticalScrollBar();
      for (int place = 0; place < 50; ++place) {
        bar->setValue(bar->maximum() / 50 * place);
        rows->viewport()->repaint();
        for (int page = 0; page < 3; ++page) {
          const auto start = std::chrono::steady_clock::now();
          bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
          rows->viewport()->repaint();
          longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
        }
      }
    }
    state.ResumeTiming();
  }
  if (!SheetRows() && state.range(0) > 200) state.SkipWithError("no row view");
  state.counters["longest_ms"] = longest;
  state.counters["peak_MB"] = bench_support::PeakMegabytes();
  CloseWindow(w);
}
BENCHMARK(BM_HandInLastRow)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The editor over a bank of n questions, opened once per size.
platform::Window* Editor(int n) {
  static platform::Window* editor = nullptr;
  static int size = 0;
  if (size != n) {
    CloseWindow(editor);
    app::OpenBank(bank_generator::CachedBank(n), "");
    app::SharedRecordset->Attach(*app::SharedConnection);
    editor = app::LoadBankEditorWindow();
    editor->Show();
    platform::DispatchPendingMessages();
    size = n;
  }
  return editor;
}

void BM_EditorFill(benchmark::State& state) {
  platform::Window* w = Editor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    app::FillGridFromQuery(*w, "题库表", "SELECT * FROM KS_SJTK  ");
    platform::DispatchPendingMessages();
  }
}
BENCHMARK(BM_EditorFill)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

const char* const kSearchWord = "超车";

void BM_EditorSearch(benchmark::State& state) {
  platform::Window* w = Editor(static_cast<int>(state.range(0)));
  w->SetText("查询编辑框", platform::Gbk(kSearchWord));
  for (auto _ : state) {
    Click(*w, "查询");
    platform::DispatchPendingMessages();
  }
  state.counters["rows"] = w->GridRowCount("题库表") - 1;
}
BENCHMARK(BM_EditorSearch)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floors of the editor: the same statements on the C API.
void BM_EditorFillFloor(benchmark::State& state) {
  bench_support::StepAndConvertFloor(state,
                                     bank_generator::CachedBank(static_cast<int>(state.range(0))),
                                     "SELECT * FROM KS_SJTK  ");
}
BENCHMARK(BM_EditorFillFloor)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EditorSearchFloor(benchmark::State& state) {
  bench_support::StepAndConvertFloor(
      state, bank_generator::CachedBank(static_cast<int>(state.range(0))),
      std::string("SELECT * FROM KS_SJTK WHERE Title LIKE '%") + kSearchWord + "%' ");
}
BENCHMARK(BM_EditorSearchFloor)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
