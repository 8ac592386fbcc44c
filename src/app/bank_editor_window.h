// The question-bank editor: a grid of the open bank's questions with search, add,
// modify and delete.
#pragma once

#include <string>

namespace platform {
class Window;
}

namespace app {

// Loads the editor modal, without a parent window; returns when it is closed.
void OpenBankEditor();

// The editor window built and bound but not yet shown (OpenBankEditor shows it modal;
// tests show it non-modal and drive it).
platform::Window* LoadBankEditorWindow();

// Fills a grid with a query's result on SharedRecordset: row 0 the column names, then
// every row. Returns the row count (-1 when the query gave no row).
int FillGridFromQuery(platform::Window& window, const std::string& grid, const std::string& sql);

}  // namespace app
