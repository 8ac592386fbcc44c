// Database-level steps on generated banks, each beside its floor on the plain SQLite API:
// bank discovery, the question statement walked through the facade, export.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "app/bank_discovery.h"
#include "app/globals.h"
#include "bank_generator.h"
#include "bench_support.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace {

// The number of questions in each bank of a discovery folder.
constexpr int kDiscoveryBankSize = 1000;

// A run directory whose db folder holds `files` cached banks.
std::string DiscoveryRunDirectory(int files) {
  const std::string run = bench_support::Workspace() + "/discovery-" + std::to_string(files);
  // The db folder is a symlink to the shared cache, so both discovery benchmarks see the same
  // generated files and reuse them across runs. A link that already exists is kept.
  if (!std::filesystem::exists(run + "/db")) {
    std::filesystem::create_directories(run);
    std::filesystem::create_directory_symlink(
        bank_generator::CachedBankFolder(files, kDiscoveryBankSize), run + "/db");
  }
  return run;
}

void BM_Discovery(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  // The run directory is switched only for the timed loop and is then restored to the workspace,
  // so later benchmarks find their own db folder.
  platform::SetRunDirectoryForTesting(DiscoveryRunDirectory(files));
  for (auto _ : state) app::EnumerateBanks();
  platform::SetRunDirectoryForTesting(bench_support::Workspace());
  // The bank list from the last pass must hold one entry per file; otherwise the result is marked
  // as an error.
  if (static_cast<int>(app::BankList->size()) != files) state.SkipWithError("banks missing");
}
BENCHMARK(BM_Discovery)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_DiscoveryFloor(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const std::string folder = DiscoveryRunDirectory(files) + "/db";
  for (auto _ : state) {
    int found = 0;
    // Opens each .db file, reads its config rows and converts both columns to GBK. Files with
    // other extensions are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".db") continue;
      sqlite3* db = nullptr;
      sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT * FROM config  ORDER BY RANDOM() limit 100", -1, &st, nullptr);
      while (sqlite3_step(st) == SQLITE_ROW) {
        std::string name =
            platform::Utf8ToGbkText(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        std::string key =
            platform::Utf8ToGbkText(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(key);
        ++found;
      }
      sqlite3_finalize(st);
      sqlite3_close_v2(db);
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_DiscoveryFloor)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

void bench_support::StepAndConvertFloor(benchmark::State& state, const std::string& bank,
                                        const std::string& sql, bool countFirst) {
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(bank.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    // The column count comes from the prepared statement, before any step.
    const int columns = sqlite3_column_count(st);
    int rows = 0;
    // One full pass and a reset stand in for counting the rows before they are read.
    if (countFirst) {
      while (sqlite3_step(st) == SQLITE_ROW) ++rows;
      sqlite3_reset(st);
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        // A NULL column is converted as an empty text.
        std::string gbk = platform::Utf8ToGbkText(text ? text : "");
        benchmark::DoNotOptimize(gbk);
      }
      ++rows;
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    benchmark::DoNotOptimize(rows);
  }
}

namespace {

void BM_LoadingFloor(benchmark::State& state) {
  bench_support::StepAndConvertFloor(state,
                                     bank_generator::CachedBank(static_cast<int>(state.range(0))),
                                     platform::GbkToUtf8Text(bench_support::QuestionQuery()), true);
}
BENCHMARK(BM_LoadingFloor)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The facade's part of loading: the statement, the row count and the walk reading the seven
// columns by name, without the window and the array.
void BM_FacadeWalk(benchmark::State& state) {
  const std::string bank = bank_generator::CachedBank(static_cast<int>(state.range(0)));
  const std::string sql = bench_support::QuestionQuery();
  static const char* const kColumns[] = {"id", "Title", "Tmnr", "Answer", "did", "type", "error"};
  for (auto _ : state) {
    // Each pass reopens the bank and reattaches the recordset, so opening is timed together with
    // the query, the count and the walk.
    app::OpenBank(bank, "");
    app::SharedRecordset->Attach(*app::SharedConnection);
    app::SharedRecordset->Query(sql);
    const int n = app::SharedRecordset->RowCount();
    for (int i = 1; i <= n; ++i) {
      for (const char* column : kColumns) {
        std::string text;
        app::SharedRecordset->ReadText(column, text);
        benchmark::DoNotOptimize(text);
      }
      app::SharedRecordset->Next();
    }
    app::SharedRecordset->Close();
  }
}
BENCHMARK(BM_FacadeWalk)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Export of a whole bank through the connection facade; the floor writes the same bytes.
void Export(benchmark::State& state, const std::string& extension, const std::string& sql) {
  const std::string bank = bank_generator::CachedBank(100000);
  const std::string file = bench_support::Workspace() + "/export" + extension;
  // The bank is opened once, outside the timing. Each pass overwrites the same file, and the MB
  // counter is that file's size after the last pass.
  app::OpenBank(bank, "");
  app::SharedRecordset->Attach(*app::SharedConnection);
  for (auto _ : state)
    if (!app::SharedConnection->Export(sql, file)) state.SkipWithError("export failed");
  state.counters["rows"] = static_cast<double>(state.range(0));
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}

void ExportFloor(benchmark::State& state, const std::string& extension) {
  std::string bytes;
  platform::ReadFileBytes(bench_support::Workspace() + "/export" + extension, bytes);
  // Reads the file that the matching export benchmark left in the workspace; if that file is
  // missing or empty, this floor is skipped.
  if (bytes.empty()) return state.SkipWithError("run the export first");
  const std::string file = bench_support::Workspace() + "/floor" + extension;
  // Each pass writes the same bytes, so the gap to Export is the cost of reading and formatting
  // the rows.
  for (auto _ : state) platform::WriteFileBytes(file, bytes);
}

void BM_ExportCsv(benchmark::State& state) {
  Export(state, ".csv", "SELECT * FROM KS_SJTK limit " + std::to_string(state.range(0)));
}
void BM_ExportCsvFloor(benchmark::State& state) { ExportFloor(state, ".csv"); }
// A worksheet holds 65,536 rows: the column names and 65,535 questions.
void BM_ExportXls(benchmark::State& state) {
  Export(state, ".xls", "SELECT * FROM KS_SJTK limit " + std::to_string(state.range(0)));
}
void BM_ExportXlsFloor(benchmark::State& state) { ExportFloor(state, ".xls"); }
// Each floor is registered after its export, so in a full run the export file exists before its
// floor needs it.
BENCHMARK(BM_ExportCsv)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsvFloor)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXls)->Arg(65535)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXlsFloor)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace
