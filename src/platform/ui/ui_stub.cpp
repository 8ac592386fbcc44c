// Placeholder until the Qt implementation lands.
#include "platform/ui/ui.h"

namespace platform {
void StartApplication(int&, char**) {}
void RegisterExitRoutine(void (*)()) {}
int RunMessageLoop() { return 0; }
}  // namespace platform
