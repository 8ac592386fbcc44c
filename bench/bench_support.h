// What the benchmarks share: the workspace folder, banks of each size, the steps of the
// program as the user drives them, and the process's peak memory.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace platform {
class Window;
}

namespace bench_support {

// The folder that stands for the program's folder during the run (temp.htm, db/).
const std::string& Workspace();
// Makes the workspace, points the run directory and the desktop into it, answers every
// message box with OK (Yes for Yes/No boxes).
void SetUpWorkspace();
void RemoveWorkspace();

// The statement "进入系统" runs for all three types in bank order, taken from a bank-choice
// window set up that way.
std::string QuestionQuery();

// "进入系统" up to the loaded questions: opens the bank, runs the question statement and
// loads the rows into app::Questions through `entry` (an exam-entry window).
void LoadBank(const std::string& bankPath, platform::Window& entry);
// An exam-entry window, shown; Close it when done.
platform::Window* OpenExamEntry();

// Closes a window and lets the message loop delete it.
void CloseWindow(platform::Window* window);

// A floor: `sql` stepped on the plain SQLite API over the bank file, every column's text
// converted to GBK.
// With `countFirst` the statement is stepped through once before, as counting its rows does.
void StepAndConvertFloor(benchmark::State& state, const std::string& bank, const std::string& sql,
                         bool countFirst = false);

// Peak resident memory of this process so far (VmHWM), in megabytes.
double PeakMegabytes();

}  // namespace bench_support
