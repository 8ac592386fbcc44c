// The properties every control has, read and written by control name.
#include <QAbstractButton>

#include "platform/ui/form_window.h"
#include "platform/ui/qt_bridge.h"

namespace platform::qt {

// Strings cross the Qt boundary as GBK bytes, converted with ToGbk and FromGbk on every read and
// write.
std::string FormWindow::Caption() const { return ToGbk(dialog_->windowTitle()); }
void FormWindow::SetCaption(const std::string& text) { dialog_->setWindowTitle(FromGbk(text)); }
Rect FormWindow::WindowRect() const {
  // This is QWidget::geometry, which for a top-level window leaves out the frame.
  QRect r = dialog_->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}
void FormWindow::Resize(int width, int height) { dialog_->resize(width, height); }

std::string FormWindow::Text(const std::string& control) const {
  const Control* c = Find(control);
  // Text is read per kind through the kind table's readText, and an unknown name gives an empty
  // string.
  return c ? KindEntry(c->kind).readText(*c) : std::string();
}

void FormWindow::SetText(const std::string& control, const std::string& text) {
  Control* c = Find(control);
  if (!c) return;
  // ApplyText runs first, so a handler raised below reads the new text.
  ApplyText(*c, text);
  // The program's own write raises text changed exactly as typing does.
  if (KindEntry(c->kind).typed) Raise(c->name, kTextChanged);
}

std::string FormWindow::Tag(const std::string& control) const {
  const Control* c = Find(control);
  // The tag is a dynamic property on the widget itself, so a control that was never tagged reads
  // as an empty string.
  return c ? ToGbk(c->widget->property(kTagProperty).toString()) : std::string();
}
void FormWindow::SetTag(const std::string& control, const std::string& tag) {
  if (Control* c = Find(control)) c->widget->setProperty(kTagProperty, FromGbk(tag));
}

bool FormWindow::Visible(const std::string& control) const {
  const Control* c = Find(control);
  // isHidden reports the control's own flag, so a control inside a window that is not yet shown
  // still reads as visible.
  return c && !c->widget->isHidden();
}
void FormWindow::SetVisible(const std::string& control, bool visible) {
  if (Control* c = Find(control)) {
    c->widget->setVisible(visible);
    // raise() lifts a shown control above any overlapping siblings.
    if (visible) c->widget->raise();
  }
}
bool FormWindow::Enabled(const std::string& control) const {
  const Control* c = Find(control);
  // isEnabled is also false while a parent widget is disabled.
  return c && c->widget->isEnabled();
}
void FormWindow::SetEnabled(const std::string& control, bool enabled) {
  if (Control* c = Find(control)) c->widget->setEnabled(enabled);
}

bool FormWindow::Checked(const std::string& control) const {
  auto* button = As<QAbstractButton>(control);
  return button && button->isChecked();
}
void FormWindow::SetChecked(const std::string& control, bool checked) {
  auto* button = As<QAbstractButton>(control);
  // Missing, non-button and non-checkable controls are left alone.
  if (!button || !button->isCheckable()) return;
  // Qt keeps the checked radio of an exclusive group checked; lift the rule for this.
  const bool exclusive = button->autoExclusive();
  if (!checked && exclusive) button->setAutoExclusive(false);
  button->setChecked(checked);
  // Exclusivity is restored at once, so clicks in the group behave exclusively again. Checking a
  // button never lifts it.
  if (!checked && exclusive) button->setAutoExclusive(true);
}

Rect FormWindow::Geometry(const std::string& control) const {
  const Control* c = Find(control);
  if (!c) return {};
  QRect r = c->widget->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}
void FormWindow::SetGeometry(const std::string& control, const Rect& rect) {
  if (Control* c = Find(control)) {
    c->widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
    // Docked kinds are put back against the bottom after any move, as WindowResized does on each
    // resize of the window.
    if (KindEntry(c->kind).docked) DockToBottom(*c, dialog_);
  }
}

int FormWindow::FontSize(const std::string& control) const {
  const Control* c = Find(control);
  return c ? c->widget->font().pointSize() : 0;
}
void FormWindow::SetFontSize(const std::string& control, int points) {
  if (Control* c = Find(control)) ApplyFontSize(*c, points);
}

void FormWindow::SetTextColour(const std::string& control, std::uint32_t bgr) {
  if (Control* c = Find(control)) ApplyTextColour(*c, bgr);
}
void FormWindow::SetBackColour(const std::string& control, std::uint32_t bgr) {
  if (Control* c = Find(control)) ApplyBackColour(*c, bgr);
}
std::uint32_t FormWindow::TextColour(const std::string& control) const {
  const Control* c = Find(control);
  // Colours are read back from the control record, not from the widget, and an unknown name gives
  // kNoColour.
  return c ? c->textColour : kNoColour;
}
std::uint32_t FormWindow::BackColour(const std::string& control) const {
  const Control* c = Find(control);
  return c ? c->backColour : kNoColour;
}
void FormWindow::SetBorder(const std::string& control, int border) {
  if (Control* c = Find(control)) ApplyBorder(*c, border);
}
int FormWindow::Border(const std::string& control) const {
  const Control* c = Find(control);
  return c ? c->border : 0;
}

void FormWindow::SetFocus(const std::string& control) {
  // Focus given this way reaches the event watcher as FocusIn, which raises kGotFocus for the
  // control.
  if (Control* c = Find(control)) c->widget->setFocus(Qt::OtherFocusReason);
}
void FormWindow::Repaint(const std::string& control) {
  // repaint paints at once instead of queuing an update.
  if (Control* c = Find(control)) c->widget->repaint();
}

}  // namespace platform::qt
