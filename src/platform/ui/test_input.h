// The user at the mouse and keyboard, simulated on a window: for the tests, the benchmarks
// and the screenshot tool (library platform_ui_test_input; the program never links it).
// Control names and texts are as in ui.h; a control that is missing or disabled takes
// nothing.
#pragma once

#include <string>

#include "platform/ui/ui.h"

namespace platform::test_input {

// A click: a button toggles as a click does and raises clicked; any other control raises
// clicked.
void Click(Window& window, const std::string& control);
// Typing into an edit box: the whole text is replaced by `text` (GBK), raising text changed.
void TypeText(Window& window, const std::string& control, const std::string& text);
// The user moves the focus to the control: it raises got focus, even in a window that is
// not active.
void GiveFocus(Window& window, const std::string& control);
// A press of the left mouse button in the middle of the control.
void PressMouse(Window& window, const std::string& control);
// Saves a picture of the window as a PNG file (GBK path).
bool SaveScreenshot(Window& window, const std::string& path);

}  // namespace platform::test_input
