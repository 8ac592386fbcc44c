// A control's colours, border and font.
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <initializer_list>

#include "platform/ui/control.h"
#include "platform/ui/qt_bridge.h"

namespace platform::qt {
namespace {

// The toolkit's own colour restores the application palette's colour for the roles.
void SetPaletteColour(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles,
                      std::uint32_t bgr) {
  // All three colour groups are set, so the colour holds while the window is inactive and while
  // the widget is disabled.
  QPalette palette = widget->palette();
  const QPalette standard = QApplication::palette(widget);
  for (auto role : roles) {
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, role, IsOwnColour(bgr) ? standard.color(group, role) : ToQColor(bgr));
    }
  }
  widget->setPalette(palette);
}

}  // namespace

void ApplyTextColour(Control& c, std::uint32_t bgr) {
  c.textColour = bgr;
  // The own colour on a widget whose palette was never set leaves that widget alone, so it keeps
  // following the application palette.
  if (IsOwnColour(bgr) && !c.widget->testAttribute(Qt::WA_SetPalette)) return;
  SetPaletteColour(c.widget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, bgr);
}

void ApplyBackColour(Control& c, std::uint32_t bgr) {
  c.backColour = bgr;
  if (IsOwnColour(bgr) && !c.widget->testAttribute(Qt::WA_SetPalette)) return;
  SetPaletteColour(c.widget, {QPalette::Window, QPalette::Base, QPalette::Button}, bgr);
  // Only a real colour on a kind that is not transparent fills the background; a transparent label
  // gets the colour in its palette but paints none.
  c.widget->setAutoFillBackground(!IsOwnColour(bgr) && !KindEntry(c.kind).transparent);
}

void ApplyBorder(Control& c, int border) {
  auto* frame = qobject_cast<QFrame*>(c.widget);
  // Kinds without a frame, and widgets that are not frames, keep border 0. For the others, 1 is
  // sunken, 2 is raised and any other value means no border.
  if (!frame || !KindEntry(c.kind).framed) {
    c.border = 0;
    return;
  }
  c.border = border == 1 || border == 2 ? border : 0;
  if (c.border == 0) {
    frame->setFrameStyle(QFrame::NoFrame);
  } else {
    frame->setFrameStyle(QFrame::Panel | (c.border == 1 ? QFrame::Sunken : QFrame::Raised));
    frame->setLineWidth(1);
  }
}

void ApplyFontSize(Control& c, int points) {
  // A zero or negative size leaves the font unchanged.
  if (points <= 0) return;
  QFont font = c.widget->font();
  font.setPointSize(points);
  c.widget->setFont(font);
}

bool IsReadOnly(const Control& c) {
  if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) return edit->isReadOnly();
  if (auto* multi = qobject_cast<QPlainTextEdit*>(c.widget)) return multi->isReadOnly();
  return false;
}

}  // namespace platform::qt
