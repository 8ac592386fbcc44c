/*
 * Simulates user input on windows built from forms, for tests. Each action looks up the named
 * control and does nothing when it is missing or disabled. It then either drives the Qt widget the
 * way a user would, so the widget emits its own signals, or it sends the Qt event directly. Text
 * is converted from GBK at this boundary.
 */
#include "platform/ui/test_input.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>

#include "platform/ui/form_window.h"
#include "platform/ui/qt_bridge.h"

namespace platform::test_input {
namespace {

using qt::Control;
using qt::FormWindow;

// Every window is built by CreateWindowFromForm.
FormWindow& Form(Window& window) { return static_cast<FormWindow&>(window); }

// Returns null for a missing control as well as a disabled one, so every action below can stop on
// one check.
Control* EnabledControl(FormWindow& window, const std::string& name) {
  Control* c = window.Find(name);
  return c && c->widget->isEnabled() ? c : nullptr;
}

}  // namespace

void Click(Window& window, const std::string& control) {
  FormWindow& form = Form(window);
  Control* c = EnabledControl(form, control);
  if (!c) return;
  // A real button goes through Qt's own click, so checkable buttons toggle; other controls get the
  // clicked event raised by name.
  if (auto* button = qobject_cast<QAbstractButton*>(c->widget)) {
    button->click();  // toggles as a click does and emits clicked()
  } else {
    form.Raise(c->name, kClicked);
  }
}

void TypeText(Window& window, const std::string& control, const std::string& text) {
  Control* c = EnabledControl(Form(window), control);
  if (!c) return;
  if (auto* edit = qobject_cast<QLineEdit*>(c->widget)) {
    // Selecting everything before inserting replaces the whole text in one edit.
    edit->selectAll();
    edit->insert(qt::FromGbk(text));
  } else if (auto* multi = qobject_cast<QPlainTextEdit*>(c->widget)) {
    multi->selectAll();
    // The program's "\r\n" line breaks become "\n" for the edit.
    multi->insertPlainText(qt::ToEditLines(text));
  }
}

void GiveFocus(Window& window, const std::string& control) {
  FormWindow& form = Form(window);
  Control* c = EnabledControl(form, control);
  if (!c) return;
  // Comparing the control's focus-event count before and after setFocus shows whether Qt actually
  // delivered a focus event.
  const int before = c->focusEvents;
  c->widget->setFocus(Qt::MouseFocusReason);
  // A window that is not active (offscreen tests) gets no focus event from Qt.
  if (c->focusEvents == before && form.Find(control) == c) {
    QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(c->widget, &event);
  }
}

void PressMouse(Window& window, const std::string& control) {
  Control* c = EnabledControl(Form(window), control);
  if (!c) return;
  QWidget* target = c->widget;
  // Scroll areas take mouse input on their viewport, not on the frame.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) target = area->viewport();
  QPointF local(target->width() / 2.0, target->height() / 2.0);
  QPointF global = target->mapToGlobal(local);
  QMouseEvent event(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

bool SaveScreenshot(Window& window, const std::string& path) {
  // Renders the window widget into a pixmap; false when saving the PNG fails.
  return Form(window).WindowWidget()->grab().save(qt::FromGbk(path), "PNG");
}

}  // namespace platform::test_input
