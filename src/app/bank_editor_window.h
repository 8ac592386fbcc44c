// The question-bank editor: a grid of the open bank's questions with search, add,
// modify and delete.
#pragma once

namespace app {

// Loads the editor modal, without a parent window; returns when it is closed.
void OpenBankEditor();

}  // namespace app
