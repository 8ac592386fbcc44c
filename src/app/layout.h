// Proportional window layout: the controls of one window keep their places and sizes as
// fractions of their containers when the window is resized.
#pragma once

#include "platform/ui/form_record.h"

namespace platform {
class Window;
}

namespace app {

// Records every control of `window` (breadth first over the containers of `form`) as
// fractions of its container, into LayoutChildren/LayoutRatios, and re-applies them after
// every resize. One window per process: a second call does nothing while the first
// window is captured. A control whose container has no width or height is left out.
void CaptureLayout(platform::Window& window, const platform::FormRecord& form);
// Runs after every resize of the captured window: places every recorded control at its
// fractions of its container's current size.
void LayoutWndProc(platform::Window& window);
// Forgets the captured window (when it is destroyed); the records stay.
void ReleaseLayout();

}  // namespace app
