// The benchmark program: a QApplication offscreen for the window benchmarks, the global
// state of the program, a workspace folder standing for the program's folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "app/globals.h"
#include "bench_support.h"
#include "platform/ui/ui.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::StartApplication(argc, argv);
  app::SetUpGlobals();
  bench_support::SetUpWorkspace();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench_support::RemoveWorkspace();
  app::OnProgramExit();
  return 0;
}
