// Placeholders for the windows still being built; each goes when its window lands.
#include "app/answer_sheet.h"
#include "app/bank_editor_window.h"
#include "app/practice_window.h"

namespace app {

platform::Window* OpenPracticeWindow() { return nullptr; }
void StopCountdown(platform::Window&) {}

}  // namespace app
