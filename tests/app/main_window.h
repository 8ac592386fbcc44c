// Closing the bank-choice window in a test: its closing ends the program, so it is closed
// inside a message loop of its own, which that ending leaves instead of the test program.
#pragma once

#include "platform/ui/ui.h"

namespace testing_support {

// Closes every open window; the bank-choice window last, inside a loop. Returns the code
// that loop ended with (-1 when no bank-choice window was open).
inline int CloseAllWindows() {
  platform::Window* main = nullptr;
  for (platform::Window* w : platform::OpenWindows()) {
    if (w->FormName() == "BankChoiceWindow")
      main = w;
    else
      w->Close();
  }
  platform::DispatchPendingMessages();
  if (!main) return -1;
  int timer = 0;
  timer = platform::StartTimer(1, [&timer, main] {
    platform::StopTimer(timer);
    main->Close();
  });
  const int code = platform::RunMessageLoop();
  platform::DispatchPendingMessages();
  return code;
}

}  // namespace testing_support
