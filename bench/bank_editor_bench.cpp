// The question-bank editor's grid fills and the hand-in's sheet on 100,000 questions.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/answer_sheet.h"
#include "app/bank_editor_window.h"
#include "app/globals.h"
#include "platform/ui/ui.h"

namespace {

// Bank size for this program: MakeBank writes this many rows, and BM_BuildAnswerSheet copies one
// question this many times.
constexpr int kQuestions = 100000;

// Only id (1..n) and the title vary between rows; the options, answer, option count 4, type 0 and
// error 0 are literals. The result reports only whether COMMIT succeeded.
bool MakeBank(const std::string& path, int n) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  sqlite3_exec(db,
               "BEGIN; CREATE TABLE config (name TEXT, key TEXT);"
               "CREATE TABLE KS_SJTK (id INTEGER PRIMARY KEY, Title TEXT, Tmnr TEXT, "
               "Answer TEXT, did INTEGER, type INTEGER, error INTEGER);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  // One prepared insert serves every row: bind, step, then reset, so the next bind starts from a
  // ready statement.
  sqlite3_prepare_v2(
      db, "INSERT INTO KS_SJTK VALUES (?, ?, '选项一|选项二|选项三|选项四|', 'A', 4, 0, 0)", -1,
      &insert, nullptr);
  for (int i = 1; i <= n; ++i) {
    const std::string title = "第" + std::to_string(i) + "题：下列关于安全驾驶的说法，哪个是对的？";
    sqlite3_bind_int(insert, 1, i);
    // SQLITE_TRANSIENT makes SQLite copy the title, because `title` is destroyed at the end of
    // each loop pass.
    sqlite3_bind_text(insert, 2, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The window is loaded and shown once, outside the timing. Each iteration refills the grid from a
// whole-table query, and the rows counter is read from the grid after the last fill.
void BM_FillWholeTable(benchmark::State& state) {
  platform::Window* window = app::LoadBankEditorWindow();
  window->Show();
  for (auto _ : state) {
    app::FillGridFromQuery(*window, "题库表", "SELECT * FROM KS_SJTK  ");
  }
  state.counters["rows"] = window->GridRowCount("题库表");
  window->Close();
  platform::DispatchPendingMessages();
}
BENCHMARK(BM_FillWholeTable)->Unit(benchmark::kMillisecond);

// The reading part of a fill alone, through the shared recordset.
void BM_ReadWholeTable(benchmark::State& state) {
  for (auto _ : state) {
    app::SharedRecordset->Query("SELECT * FROM KS_SJTK  ");
    const int rows = app::SharedRecordset->RowCount();
    const int cols = app::SharedRecordset->ColumnCount();
    std::string text;
    // Rows run 1..rows with Next after each, and every column is read by its name. Close ends each
    // pass so that the next Query starts from nothing.
    for (int j = 1; j <= rows; ++j) {
      for (int k = 0; k < cols; ++k)
        app::SharedRecordset->ReadText(app::SharedRecordset->ColumnName(k), text);
      app::SharedRecordset->Next();
    }
    app::SharedRecordset->Close();
  }
}
BENCHMARK(BM_ReadWholeTable)->Unit(benchmark::kMillisecond);

void BM_BuildAnswerSheet(benchmark::State& state) {
  // One wrongly answered question (chosen B, answer A) is copied kQuestions times.
  app::QuestionRecord wrong;
  wrong.Title = std::string("Title <of> a question");
  wrong.Tmnr = std::string("one|two|three|four");
  wrong.Answer = std::string("A");
  wrong.Chosen = std::string("B");
  const std::vector<app::QuestionRecord> questions(kQuestions, wrong);
  for (auto _ : state) benchmark::DoNotOptimize(app::BuildAnswerSheet(questions));
}
BENCHMARK(BM_BuildAnswerSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // With overwrite 0, a platform already set in the environment is kept; otherwise Qt runs
  // offscreen and needs no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  char folder[] = "/tmp/editor-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string bank = std::string(folder) + "/bank.db";
  if (!MakeBank(bank, kQuestions)) return 1;
  // Globals must exist before the shared connection opens the bank, and the recordset is attached
  // only once the connection is open.
  app::SetUpGlobals();
  app::SharedConnection->Open(bank, 1);
  app::SharedRecordset->Attach(*app::SharedConnection);
  // Every message box is answered OK at once, so no benchmark waits for input.
  platform::SetMessageBoxResponder(
      [](const platform::MessageBoxRecord&) { return static_cast<int>(platform::kAnswerOk); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  app::SharedConnection->Close();
  app::OnProgramExit();
  std::filesystem::remove_all(folder);
  return 0;
}
