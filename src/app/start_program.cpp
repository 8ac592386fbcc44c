#include "app/start_program.h"

#include "app/bank_choice_window.h"
#include "app/bank_discovery.h"
#include "app/globals.h"
#include "app/skin.h"
#include "platform/ui/ui.h"

namespace app {

void RunStartupWork() {
  AttachSkin(13);
  EnumerateBanks();
}

int StartProgram(int& argc, char** argv) {
  platform::StartApplication(argc, argv);
  SetUpGlobals();
  platform::RegisterExitRoutine(&OnProgramExit);
  RunStartupWork();
  // The bank-choice window is the main window: closing it ends the program.
  BankChoiceWindow::Load();
  return platform::RunMessageLoop();
}

}  // namespace app
