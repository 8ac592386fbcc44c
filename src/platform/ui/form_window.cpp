// The life of a window built from a form record: building its controls, showing it, closing
// it, and copying or removing controls at run time.
#include "platform/ui/form_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QPointer>
#include <algorithm>

#include "platform/ui/qt_bridge.h"

namespace platform {
namespace qt {
namespace {

std::vector<FormWindow*>& OpenList() {
  static std::vector<FormWindow*> windows;
  return windows;
}

void Unlist(FormWindow* window) {
  auto& list = OpenList();
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

}  // namespace

void FormDialog::closeEvent(QCloseEvent* event) {
  if (closing || !owner) {
    event->accept();
    return;
  }
  // The title bar's close button closes the form the same way the program does.
  event->ignore();
  owner->Close();
}

FormWindow::FormWindow(const FormRecord& form, FormDialog* dialog)
    : formName_(form.name), dialog_(dialog), watcher_(std::make_unique<EventWatcher>(this)) {
  dialog_->setWindowTitle(QString::fromUtf8(form.caption));
  dialog_->setGeometry(form.x, form.y, form.width, form.height);
  dialog_->installEventFilter(watcher_.get());
  for (const auto& record : form.controls) Build(record);
  OpenList().push_back(this);
}

FormWindow::~FormWindow() {
  // Everything that calls back into this object goes first.
  watcher_.reset();
  Unlist(this);
}

// ---- handlers and life -------------------------------------------------------------------

void FormWindow::OnCreated(WindowHandler handler) { created_ = std::move(handler); }
void FormWindow::OnDestroying(WindowHandler handler) { destroying_.push_back(std::move(handler)); }
void FormWindow::OnResized(WindowHandler handler) { resized_ = std::move(handler); }

void FormWindow::Show() {
  if (!RunCreated()) return;
  dialog_->show();
}

int FormWindow::ShowModal() {
  Busy busy(this);
  if (!RunCreated()) return 0;
  dialog_->setWindowModality(Qt::ApplicationModal);
  QPointer<FormDialog> alive(dialog_);
  int result = dialog_->exec();
  return alive ? result : 0;
}

void FormWindow::Close() {
  if (closed_) return;
  closed_ = true;
  if (!destroying_.empty()) {
    std::vector<WindowHandler> handlers = destroying_;
    Busy busy(this);
    for (WindowHandler& handler : handlers) handler(*this);
  }
  Unlist(this);
  dialog_->closing = true;
  // Ends a modal loop running on this window.
  dialog_->done(0);
  dialog_->hide();
  DeleteWhenIdle();
}

void FormWindow::DeleteWhenIdle() {
  if (closed_ && busy_ == 0 && !deleteScheduled_) {
    deleteScheduled_ = true;
    dialog_->deleteLater();
  }
}

bool FormWindow::RunCreated() {
  if (closed_) return false;
  if (!createdRan_) {
    createdRan_ = true;
    if (created_) {
      WindowHandler handler = created_;
      Busy busy(this);
      handler(*this);
    }
  }
  return !closed_;
}

// ---- controls ----------------------------------------------------------------------------

Control* FormWindow::Find(const std::string& name) {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second.get();
}
const Control* FormWindow::Find(const std::string& name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second.get();
}

QWidget* FormWindow::ContainerWidget(const std::string& container) {
  Control* c = container.empty() ? nullptr : Find(container);
  return c && KindEntry(c->kind).holdsControls ? c->widget : dialog_;
}

Control& FormWindow::Build(const ControlRecord& record) {
  const ControlKindEntry& kind = KindEntry(record.kind);
  auto control = std::make_unique<Control>();
  Control& c = *control;
  c.kind = record.kind;
  c.name = record.name;
  c.container = record.container;
  QWidget* w = kind.make(record, ContainerWidget(record.container), c);
  c.widget = w;
  w->setObjectName(FromName(record.name));
  w->setProperty(kControlProperty, FromName(record.name));
  w->setProperty(kTagProperty, QString::fromUtf8(record.tag));
  w->setGeometry(record.x, record.y, record.width, record.height);
  ApplyFontSize(c, record.fontSize);
  if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
    button->setChecked(record.checked);
  }
  ApplyTextColour(c, record.textColour);
  ApplyBackColour(c, record.backColour);
  ApplyBorder(c, record.border);
  w->setEnabled(record.enabled);
  w->setVisible(kind.shown && record.visible);
  if (kind.docked) DockToBottom(c, dialog_);
  Connect(c);
  controls_[record.name] = std::move(control);
  order_.push_back(record.name);
  return c;
}

void FormWindow::ApplyText(Control& c, const std::string& text) {
  applyingText_ = true;
  KindEntry(c.kind).writeText(c, text);
  applyingText_ = false;
}

bool FormWindow::CopyControl(const std::string& model, const std::string& name) {
  const Control* m = Find(model);
  if (!m || name.empty() || Find(name)) return false;
  ControlRecord record;
  record.kind = m->kind;
  record.name = name;
  record.container = m->container;
  QRect r = m->widget->geometry();
  record.x = r.x();
  record.y = r.y();
  record.width = r.width();
  record.height = r.height();
  record.visible = !m->widget->isHidden();
  record.enabled = m->widget->isEnabled();
  record.readOnly = IsReadOnly(*m);
  record.parts = m->partEdges;
  Control& c = Build(record);
  ApplyText(c, Text(model));
  c.widget->setProperty(kTagProperty, m->widget->property(kTagProperty));
  c.widget->setFont(m->widget->font());
  if (auto* button = qobject_cast<QAbstractButton*>(m->widget)) {
    static_cast<QAbstractButton*>(c.widget)->setChecked(button->isChecked());
  }
  ApplyTextColour(c, m->textColour);
  ApplyBackColour(c, m->backColour);
  ApplyBorder(c, m->border);
  std::vector<std::pair<unsigned, EventHandler>> bound;
  for (const auto& [key, handler] : handlers_) {
    if (key.first == model) bound.emplace_back(key.second, handler);
  }
  for (auto& [event, handler] : bound) handlers_[{name, event}] = std::move(handler);
  return true;
}

bool FormWindow::RemoveControl(const std::string& name) {
  auto it = controls_.find(name);
  if (it == controls_.end()) return false;
  QWidget* widget = it->second->widget;
  widget->hide();
  widget->setParent(nullptr);
  // A handler of this very control may be running.
  widget->deleteLater();
  controls_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), name), order_.end());
  for (auto h = handlers_.begin(); h != handlers_.end();) {
    h = h->first.first == name ? handlers_.erase(h) : std::next(h);
  }
  return true;
}

}  // namespace qt

// ---- the windows of the program ------------------------------------------------------------

Window* CreateWindowFromForm(const FormRecord& form) {
  auto* dialog = new qt::FormDialog;
  auto window = std::make_unique<qt::FormWindow>(form, dialog);
  Window* result = window.get();
  dialog->owner = std::move(window);
  return result;
}

std::vector<Window*> OpenWindows() {
  const auto& list = qt::OpenList();
  return {list.begin(), list.end()};
}

Window* FindWindow(const std::string& formName) {
  const auto& list = qt::OpenList();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->FormName() == formName) return *it;
  }
  return nullptr;
}

}  // namespace platform
