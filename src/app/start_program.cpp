#include "app/start_program.h"

#include "app/globals.h"
#include "platform/ui/ui.h"

namespace app {

void RunStartupWork() {}

int StartProgram(int& argc, char** argv) {
  platform::StartApplication(argc, argv);
  SetUpGlobals();
  platform::RegisterExitRoutine(&OnProgramExit);
  RunStartupWork();
  // The bank-choice window is the main window: closing it ends the program.
  return platform::RunMessageLoop();
}

}  // namespace app
