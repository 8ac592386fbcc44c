// The program's start routine: global state, start-up work, the first window, the loop.
#pragma once

namespace app {

// The whole run of the program; returns the exit code.
int StartProgram(int& argc, char** argv);
// The start-up work before the first window: the skin, then the bank discovery.
void RunStartupWork();

}  // namespace app
