// Placeholders for the windows still being built; each goes when its window lands.
#include "app/answer_sheet.h"
#include "app/bank_editor_window.h"

namespace app {

void OnHandInClicked(platform::Window&) {}
void OpenBankEditor() {}

}  // namespace app
