// The main window: choice of bank, order, question types, count and favourites; its
// "进入系统" opens the bank, runs the question statement and opens the exam entry.
#pragma once

#include <string>

namespace platform {
class Window;
}

namespace app {

// The statement for the window's current choices and RandomOrder. A count that reads as
// a number below 1 switches the window to "all" and says so in a message box.
std::string BuildQuestionQuery(platform::Window& window);

// One exam at a time: while an exam-entry or practice window is open, the bank-choice
// window's "进入系统" stays disabled, so one exam owns the open bank, the question array
// and the countdown. Call when an exam window opens: the button comes back when the last
// exam window has closed.
void ExamWindowOpened(platform::Window& exam);
void RefreshEnterSystemButton(const platform::Window* closing = nullptr);

namespace BankChoiceWindow {

// Loads the window non-modal (it is the main window: closing it ends the program).
platform::Window* Load();

// Forgets the window as it goes: its layout capture and the watch over exam windows.
void Release(platform::Window& window);

void OnCreated(platform::Window& window);
void OnDestroying(platform::Window& window);
void OnAllCountClicked(platform::Window& window);
void OnLimitCountClicked(platform::Window& window);
void OnCountBoxFocused(platform::Window& window);
void OnCountBoxMouseDown(platform::Window& window);
void OnEnterSystemClicked(platform::Window& window);

}  // namespace BankChoiceWindow
}  // namespace app
