// The hand-in: the HTML answer sheet with the score, shown in the practice window and
// copied to the desktop.
#pragma once

namespace platform {
class Window;
}

namespace app {

// Click handler of the practice window's hand-in button.
void OnHandInClicked(platform::Window& practice);

}  // namespace app
