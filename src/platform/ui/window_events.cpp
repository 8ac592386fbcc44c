// Event routing: the signals and events of a window's widgets, raised to the handlers
// bound by control name.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QMouseEvent>

#include "platform/ui/form_window.h"
#include "platform/ui/qt_bridge.h"

namespace platform::qt {

void FormWindow::Bind(const std::string& control, Event event, EventHandler handler) {
  handlers_[{control, event}] = std::move(handler);
}

void FormWindow::Raise(const std::string& name, Event event, int row, int column) {
  if (closed_) return;
  if (event == kGotFocus) {
    if (Control* c = Find(name)) ++c->focusEvents;
  }
  auto it = handlers_.find({name, event});
  if (it == handlers_.end()) return;
  // A copy: the handler may rebind, remove the control or close the window.
  EventHandler handler = it->second;
  Busy busy(this);
  handler(*this, ControlEvent{name, event, row, column});
}

void FormWindow::WindowResized() {
  if (closed_) return;
  for (const auto& name : order_) {
    Control& c = *controls_.at(name);
    if (KindEntry(c.kind).docked) DockToBottom(c, dialog_);
  }
  if (resized_) {
    WindowHandler handler = resized_;
    Busy busy(this);
    handler(*this);
  }
}

void FormWindow::Connect(Control& c) {
  QWidget* w = c.widget;
  const std::string name = c.name;
  QObject* context = watcher_.get();
  w->installEventFilter(context);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
    area->viewport()->setProperty(kControlProperty, FromName(name));
    area->viewport()->installEventFilter(context);
  }
  if (auto connect = KindEntry(c.kind).connect) {
    connect(c, context, [this, name](Event event, int row, int column) {
      // The program's own writes raise text changed themselves (SetText), once.
      if (event == kTextChanged && applyingText_) return;
      Raise(name, event, row, column);
    });
  }
}

bool EventWatcher::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Resize) {
    if (window_->IsWindowWidget(watched)) window_->WindowResized();
    return false;
  }
  if (type != QEvent::FocusIn && type != QEvent::MouseButtonPress &&
      type != QEvent::MouseButtonRelease) {
    return false;
  }
  const QVariant property = watched->property(kControlProperty);
  if (!property.isValid()) return false;
  const std::string name = property.toString().toStdString();
  if (type == QEvent::FocusIn) {
    window_->Raise(name, kGotFocus);
    return false;
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  if (type == QEvent::MouseButtonPress) {
    window_->Raise(name, kLeftMousePressed);
    return false;
  }
  // Buttons have their own clicked(); the other controls are clicked by a release.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!qobject_cast<QAbstractButton*>(watched) && widget &&
      widget->rect().contains(mouse->position().toPoint())) {
    window_->Raise(name, kClicked);
  }
  return false;
}

}  // namespace platform::qt
