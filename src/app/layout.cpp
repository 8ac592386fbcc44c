#include "app/layout.h"

#include <deque>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/ui/ui.h"

namespace app {
namespace {

platform::Window* captured = nullptr;
std::vector<std::string> containers;  // the container of each entry of LayoutChildren

// The size that a control's fractions refer to: the window's client area, or the box
// that holds the control.
void ParentSize(platform::Window& w, const std::string& container, int& cw, int& ch) {
  const platform::Rect r = container.empty() ? w.WindowRect() : w.Geometry(container);
  cw = r.width;
  ch = r.height;
}

}  // namespace

void CaptureLayout(platform::Window& w, const platform::FormRecord& form) {
  if (captured) return;
  captured = &w;
  // Records of a window released earlier name controls that are gone.
  LayoutChildren->clear();
  LayoutRatios->clear();
  containers.clear();
  std::deque<std::string> queue{""};
  while (!queue.empty()) {
    const std::string parent = queue.front();
    queue.pop_front();
    int cw = 0, ch = 0;
    ParentSize(w, parent, cw, ch);
    for (const platform::ControlRecord& c : form.controls) {
      if (c.container != parent || !w.Has(c.name)) continue;
      queue.push_back(c.name);
      if (cw <= 0 || ch <= 0) continue;  // no fractions of an empty area
      const platform::Rect g = w.Geometry(c.name);
      LayoutChildren->push_back(c.name);
      containers.push_back(parent);
      LayoutRatios->push_back(
          LayoutRatio{static_cast<double>(g.x) / cw, static_cast<double>(g.y) / ch,
                      static_cast<double>(g.width) / cw, static_cast<double>(g.height) / ch});
    }
  }
  LayoutCount = static_cast<std::int32_t>(LayoutRatios->size());
  w.OnResized([](platform::Window& window) { LayoutWndProc(window); });
}

void LayoutWndProc(platform::Window& w) {
  if (&w != captured || !LayoutChildren || !LayoutRatios) return;
  const std::size_t n = std::min<std::size_t>(
      {static_cast<std::size_t>(LayoutCount), LayoutRatios->size(), containers.size()});
  // Containers come before what they hold, so each control meets its box's new size.
  for (std::size_t i = 0; i < n; ++i) {
    int cw = 0, ch = 0;
    ParentSize(w, containers[i], cw, ch);
    const LayoutRatio& r = (*LayoutRatios)[i];
    // Each product is cut toward zero, never rounded.
    w.SetGeometry((*LayoutChildren)[i],
                  platform::Rect{static_cast<int>(cw * r.left), static_cast<int>(ch * r.top),
                                 static_cast<int>(cw * r.width), static_cast<int>(ch * r.height)});
  }
}

void ReleaseLayout() {
  captured = nullptr;
  containers.clear();
}

}  // namespace app
