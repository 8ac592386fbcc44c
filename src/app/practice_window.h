// The practice screen: one question at a time, number labels, countdown, favourites.
#pragma once

namespace platform {
class Window;
}

namespace app {

// Loads the practice window non-modal over the questions in `Questions`.
platform::Window* OpenPracticeWindow();
// Stops the practice window's countdown (hand-in).
void StopCountdown(platform::Window& practice);

}  // namespace app
