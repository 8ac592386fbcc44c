// Windows built from form records: one top-level dialog, every control a widget at its
// fixed place, events dispatched to bound handlers by control name.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/ui/grid_model.h"
#include "platform/ui/html_page_view.h"
#include "platform/ui/qt_bridge.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

using forms::ControlKind;
using qt::FromGbk;
using qt::ToGbk;

// Dynamic property stamped on each control widget, and on a scroll area's viewport, holding the
// control's name; the event watcher reads it to learn which control an event belongs to and
// ignores objects without it.
const char kControlProperty[] = "examControl";
// The tag lives as a widget property, so Tag and SetTag read and write it there and CopyControl
// copies it over as a QVariant.
const char kTagProperty[] = "tag";

class FormWindow;

// Registry of open windows in creation order, kept in a function-local static so it exists on
// first use. FormWindow appends itself at the end of construction and removes itself in Close and
// in its destructor; FindWindow scans it from the newest end.
std::vector<FormWindow*>& OpenList() {
  static std::vector<FormWindow*> windows;
  return windows;
}

// Bookkeeping kept beside each widget: the kind decides which cast the accessors apply to widget,
// and the colours and border are stored here so the getters can report what was asked for,
// including kNoColour.
struct Control {
  ControlKind kind = ControlKind::Label;
  std::string name;
  std::string container;
  QWidget* widget = nullptr;
  std::uint32_t textColour = forms::kNoColour;
  std::uint32_t backColour = forms::kNoColour;
  int border = 0;
  // Set only for grids, and FindGrid tells grids apart by it; the model is created with the view
  // as parent, so it goes with the view.
  qt::GridModel* grid = nullptr;
  // Filled by GridSetColumnWidth; AfterGridReset reapplies each entry whose column still exists
  // after a clear, resize or refill.
  std::map<int, int> columnWidths;  // kept across refills of the grid
  std::vector<int> partEdges;       // status bar: right edge of each part, -1 the rest
  // One plain-text label per part, index-aligned with partEdges and parented to the status bar
  // widget.
  std::vector<QLabel*> parts;
  int focusEvents = 0;  // got-focus events raised so far (GiveFocus falls back on it)
};

// The top-level widget; it owns the window object, so both go together.
class FormDialog : public QDialog {
 public:
  // No parent plus Qt::Window makes each form a top-level window of its own.
  FormDialog() : QDialog(nullptr, Qt::Window) {}
  // Holds the window object, so deleting the dialog (DeleteWhenIdle schedules that) destroys the
  // FormWindow as well.
  std::unique_ptr<Window> owner;
  // Set by FormWindow::Close before it ends and hides the dialog, so the close that follows is
  // accepted instead of entering Close again.
  bool closing = false;

 protected:
  // With no owner, or once closing is set, the event is accepted as is; otherwise the close goes
  // through Close, which runs the destroying handlers and defers deletion.
  void closeEvent(QCloseEvent* event) override {
    if (closing || !owner) {
      event->accept();
      return;
    }
    // The title bar's close button closes the form the same way the program does.
    event->ignore();
    owner->Close();
  }
  // A form is not closed by the Escape key.
  void reject() override {}
};

// Watches the controls and the window for the events Qt has no signal for. Deleted with
// the window object, which disconnects everything that calls back into it.
class EventWatcher : public QObject {
 public:
  // Created by FormWindow's constructor with the window that owns it; every filter callback goes
  // to that window.
  explicit EventWatcher(FormWindow* window) : window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Not owned; FormWindow owns the watcher and destroys it first in its destructor.
  FormWindow* window_;
};

// Qt takes a single ampersand in a button, group or tab caption as a mnemonic marker, so each one
// is doubled to show literally: "A&B" becomes "A&&B", displayed as "A&B".
QString ButtonCaption(const QString& text) {
  QString caption = text;
  return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Undoes ButtonCaption for reading: "A&&B" becomes "A&B", so Text returns what SetText was given.
QString FromButtonCaption(const QString& caption) {
  QString text = caption;
  return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Turns the GBK text into a QString with LF-only line ends; CRLF is replaced before lone CR so one
// line break never becomes two: "a\r\nb\rc" gives "a\nb\nc".
QString ToEditLines(const std::string& gbk) {
  QString text = FromGbk(gbk);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// Reverse direction: every LF becomes CRLF before conversion to GBK, so text written with lone CRs
// reads back with CRLF.
std::string FromEditLines(const QString& text) {
  QString lines = text;
  return ToGbk(lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

// Sets each role in the active, inactive and disabled groups alike, so the colour holds in every
// window state; a colour IsOwnColour accepts puts back the application's standard palette colour
// for this widget.
void SetPaletteColour(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles,
                      std::uint32_t bgr) {
  QPalette palette = widget->palette();
  const QPalette standard = QApplication::palette(widget);
  for (auto role : roles) {
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, role,
                       qt::IsOwnColour(bgr) ? standard.color(group, role) : qt::ToQColor(bgr));
    }
  }
  widget->setPalette(palette);
}

class FormWindow : public Window {
 public:
  // Builds controls in record order; a control whose container is not yet built, or has no usable
  // kind, is placed on the dialog by ContainerWidget. The window joins the open list only after
  // every control exists.
  FormWindow(const forms::FormRecord& form, FormDialog* dialog)
      : formName_(form.name), dialog_(dialog), watcher_(std::make_unique<EventWatcher>(this)) {
    dialog_->setWindowTitle(QString::fromUtf8(form.caption));
    dialog_->setGeometry(form.x, form.y, form.width, form.height);
    dialog_->installEventFilter(watcher_.get());
    for (const auto& record : form.controls) Build(record);
    OpenList().push_back(this);
  }

  // Removing the watcher deletes it, which also drops each signal connection made with it as
  // context, so no lambda can reach this half-destroyed object.
  ~FormWindow() override {
    // Everything that calls back into this object goes first.
    watcher_.reset();
    auto& list = OpenList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }

  // ---- handlers and life --------------------------------------------------------------

  void OnCreated(WindowHandler handler) override { created_ = std::move(handler); }
  // Destroying handlers accumulate and all run in Close; the created and resized handlers replace
  // any earlier one.
  void OnDestroying(WindowHandler handler) override { destroying_.push_back(std::move(handler)); }
  void OnResized(WindowHandler handler) override { resized_ = std::move(handler); }

  // One handler per pair of control name and event; binding again replaces it, and the key does
  // not require the control to exist yet.
  void Bind(const std::string& control, forms::Event event, EventHandler handler) override {
    handlers_[{control, event}] = std::move(handler);
  }

  // The created handler runs first, at most once; if it closed the window, the dialog is not
  // shown.
  void Show() override {
    if (!RunCreated()) return;
    dialog_->show();
  }

  // Busy keeps the window from being deleted while exec runs its loop. The QPointer catches a
  // dialog deleted during that loop, and a window closed by its created handler or by Close (which
  // calls done(0)) yields 0.
  int ShowModal() override {
    Busy busy(this);
    if (!RunCreated()) return 0;
    dialog_->setWindowModality(Qt::ApplicationModal);
    QPointer<FormDialog> alive(dialog_);
    int result = dialog_->exec();
    return alive ? result : 0;
  }

  // Runs once; later calls return at once. Handlers are copied and run under Busy so a handler
  // that binds more or closes windows cannot disturb the loop or delete this window under it.
  // Deletion is only scheduled through DeleteWhenIdle, which waits for the last Busy on the stack.
  void Close() override {
    if (closed_) return;
    closed_ = true;
    if (!destroying_.empty()) {
      std::vector<WindowHandler> handlers = destroying_;
      Busy busy(this);
      for (WindowHandler& handler : handlers) handler(*this);
    }
    auto& list = OpenList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    dialog_->closing = true;
    // Ends a modal loop running on this window.
    dialog_->done(0);
    dialog_->hide();
    DeleteWhenIdle();
  }

  bool IsOpen() const override { return !closed_; }
  std::string FormName() const override { return formName_; }
  std::vector<std::string> ControlNames() const override { return order_; }

  std::string Caption() const override { return ToGbk(dialog_->windowTitle()); }
  void SetCaption(const std::string& text) override { dialog_->setWindowTitle(FromGbk(text)); }
  // Reports the dialog geometry, frame excluded, as Qt gives it.
  Rect WindowRect() const override {
    QRect r = dialog_->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }
  void Resize(int width, int height) override { dialog_->resize(width, height); }

  // ---- generic properties -------------------------------------------------------------

  bool Has(const std::string& control) const override { return Find(control) != nullptr; }

  // Reads by kind: button, group and tab captions lose their doubled ampersands, multi-line text
  // comes back with CRLF, a status bar gives part 0 and a tab control its first tab. Other kinds
  // read a "text" property, empty where the widget has none; a missing control gives an empty
  // string.
  std::string Text(const std::string& control) const override {
    const Control* c = Find(control);
    if (!c) return {};
    QWidget* w = c->widget;
    switch (c->kind) {
      case ControlKind::Label:
      case ControlKind::TransparentLabel:
      case ControlKind::PictureBox:
        return ToGbk(static_cast<QLabel*>(w)->text());
      case ControlKind::Button:
      case ControlKind::ImageButton:
      case ControlKind::RadioButton:
      case ControlKind::CheckBox:
        return ToGbk(FromButtonCaption(static_cast<QAbstractButton*>(w)->text()));
      case ControlKind::EditBox:
        return ToGbk(static_cast<QLineEdit*>(w)->text());
      case ControlKind::MultiLineEdit:
        return FromEditLines(static_cast<QPlainTextEdit*>(w)->toPlainText());
      case ControlKind::ComboBox:
        return ToGbk(static_cast<QComboBox*>(w)->currentText());
      case ControlKind::GroupBox:
        return ToGbk(FromButtonCaption(static_cast<QGroupBox*>(w)->title()));
      case ControlKind::TabControl: {
        auto* tabs = static_cast<QTabWidget*>(w);
        return tabs->count() ? ToGbk(FromButtonCaption(tabs->tabText(0))) : std::string();
      }
      case ControlKind::StatusBar:
        return PartText(control, 0);
      case ControlKind::HtmlView:
        return HtmlText(control);
      default:
        return ToGbk(w->property("text").toString());
    }
  }

  // ApplyText suppresses the edit signals, then one text-changed event is raised for edit kinds,
  // even when the text did not change.
  void SetText(const std::string& control, const std::string& text) override {
    Control* c = Find(control);
    if (!c) return;
    ApplyText(*c, text);
    // The program's own write raises text changed exactly as typing does.
    if (c->kind == ControlKind::EditBox || c->kind == ControlKind::MultiLineEdit) {
      Raise(c->name, forms::kTextChanged);
    }
  }

  // An unknown control gives an empty tag; SetTag on one does nothing.
  std::string Tag(const std::string& control) const override {
    const Control* c = Find(control);
    return c ? ToGbk(c->widget->property(kTagProperty).toString()) : std::string();
  }
  void SetTag(const std::string& control, const std::string& tag) override {
    if (Control* c = Find(control)) c->widget->setProperty(kTagProperty, FromGbk(tag));
  }

  // isHidden reports the control's own flag, so a shown control inside a hidden window or
  // container still counts as visible.
  bool Visible(const std::string& control) const override {
    const Control* c = Find(control);
    return c && !c->widget->isHidden();
  }
  // Showing also raises the widget above its siblings, so it is drawn over controls placed at the
  // same spot.
  void SetVisible(const std::string& control, bool visible) override {
    if (Control* c = Find(control)) {
      c->widget->setVisible(visible);
      if (visible) c->widget->raise();
    }
  }
  bool Enabled(const std::string& control) const override {
    const Control* c = Find(control);
    return c && c->widget->isEnabled();
  }
  void SetEnabled(const std::string& control, bool enabled) override {
    if (Control* c = Find(control)) c->widget->setEnabled(enabled);
  }

  // False for a missing control or one that is not a button.
  bool Checked(const std::string& control) const override {
    const Control* c = Find(control);
    auto* button = c ? qobject_cast<QAbstractButton*>(c->widget) : nullptr;
    return button && button->isChecked();
  }
  // Ignored for controls that are not checkable buttons, so push buttons keep their state.
  void SetChecked(const std::string& control, bool checked) override {
    Control* c = Find(control);
    auto* button = c ? qobject_cast<QAbstractButton*>(c->widget) : nullptr;
    if (!button || !button->isCheckable()) return;
    // Qt keeps the checked radio of an exclusive group checked; lift the rule for this.
    const bool exclusive = button->autoExclusive();
    if (!checked && exclusive) button->setAutoExclusive(false);
    button->setChecked(checked);
    // The exclusive rule comes back at once, so later user clicks keep the radio group exclusive.
    if (!checked && exclusive) button->setAutoExclusive(true);
  }

  Rect Geometry(const std::string& control) const override {
    const Control* c = Find(control);
    if (!c) return {};
    QRect r = c->widget->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }
  // A status bar on the dialog is docked again at once, so only the height given here can stick,
  // and then only if it is not below the size hint.
  void SetGeometry(const std::string& control, const Rect& rect) override {
    if (Control* c = Find(control)) {
      c->widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
      if (c->kind == ControlKind::StatusBar) Dock(*c);
    }
  }

  int FontSize(const std::string& control) const override {
    const Control* c = Find(control);
    return c ? c->widget->font().pointSize() : 0;
  }
  // Sizes of zero or less are ignored, keeping the current font.
  void SetFontSize(const std::string& control, int points) override {
    Control* c = Find(control);
    if (!c || points <= 0) return;
    QFont font = c->widget->font();
    font.setPointSize(points);
    c->widget->setFont(font);
  }

  void SetTextColour(const std::string& control, std::uint32_t bgr) override {
    if (Control* c = Find(control)) ApplyTextColour(*c, bgr);
  }
  void SetBackColour(const std::string& control, std::uint32_t bgr) override {
    if (Control* c = Find(control)) ApplyBackColour(*c, bgr);
  }
  // Returns the stored request, not the palette, so kNoColour comes back for a control left at the
  // toolkit colour.
  std::uint32_t TextColour(const std::string& control) const override {
    const Control* c = Find(control);
    return c ? c->textColour : forms::kNoColour;
  }
  std::uint32_t BackColour(const std::string& control) const override {
    const Control* c = Find(control);
    return c ? c->backColour : forms::kNoColour;
  }
  void SetBorder(const std::string& control, int border) override {
    if (Control* c = Find(control)) ApplyBorder(*c, border);
  }
  int Border(const std::string& control) const override {
    const Control* c = Find(control);
    return c ? c->border : 0;
  }
  // Qt's own focus-in event, if delivered, raises got-focus through the watcher; nothing is raised
  // here directly.
  void SetFocus(const std::string& control) override {
    if (Control* c = Find(control)) c->widget->setFocus(Qt::OtherFocusReason);
  }

  void Repaint(const std::string& control) override {
    if (Control* c = Find(control)) c->widget->repaint();
  }

  // Fails when the model is missing, the name is empty or already taken. The record carries kind,
  // container, geometry, visibility, enabled, read-only and status-bar edges, but no items; font,
  // tag, check, colours and border are copied after building.
  bool CopyControl(const std::string& model, const std::string& name) override {
    const Control* m = Find(model);
    if (!m || name.empty() || Find(name)) return false;
    forms::ControlRecord record;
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
    // ApplyText rather than SetText, so the copy raises no text-changed event.
    ApplyText(c, Text(model));
    c.widget->setProperty(kTagProperty, m->widget->property(kTagProperty));
    c.widget->setFont(m->widget->font());
    if (auto* button = qobject_cast<QAbstractButton*>(m->widget)) {
      static_cast<QAbstractButton*>(c.widget)->setChecked(button->isChecked());
    }
    ApplyTextColour(c, m->textColour);
    ApplyBackColour(c, m->backColour);
    ApplyBorder(c, m->border);
    // Every binding of the model is repeated under the new name with the same event; the handlers
    // are copies, so both controls call the same code.
    std::vector<std::pair<unsigned, EventHandler>> bound;
    for (const auto& [key, handler] : handlers_) {
      if (key.first == model) bound.emplace_back(key.second, handler);
    }
    for (auto& [event, handler] : bound) handlers_[{name, event}] = std::move(handler);
    return true;
  }

  // The widget is hidden and detached at once so it vanishes from the form, and its bindings are
  // dropped, so a later control with this name starts unbound.
  bool RemoveControl(const std::string& name) override {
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

  // ---- combo box ----------------------------------------------------------------------

  void AddItem(const std::string& control, const std::string& text, int value) override {
    if (auto* combo = As<QComboBox>(control)) {
      const int before = combo->currentIndex();
      combo->addItem(FromGbk(text), value);
      // Qt chooses the first item added; the toolkit leaves the choice to the user.
      if (before < 0) combo->setCurrentIndex(-1);
    }
  }
  void ClearItems(const std::string& control) override {
    if (auto* combo = As<QComboBox>(control)) combo->clear();
  }
  int ItemCount(const std::string& control) const override {
    auto* combo = As<QComboBox>(control);
    return combo ? combo->count() : 0;
  }
  int CurrentItem(const std::string& control) const override {
    auto* combo = As<QComboBox>(control);
    return combo ? combo->currentIndex() : -1;
  }
  // An index outside the list clears the choice: with 3 items, 5 or -2 gives -1.
  void SetCurrentItem(const std::string& control, int index) override {
    if (auto* combo = As<QComboBox>(control)) {
      combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
  }
  // Gives 0 for a missing combo box or an index out of range, which cannot be told apart from a
  // stored value of 0.
  int ItemValue(const std::string& control, int index) const override {
    auto* combo = As<QComboBox>(control);
    return combo && index >= 0 && index < combo->count() ? combo->itemData(index).toInt() : 0;
  }

  // ---- progress bar -------------------------------------------------------------------

  void SetRange(const std::string& control, int minimum, int maximum) override {
    if (auto* bar = As<QProgressBar>(control)) bar->setRange(minimum, maximum);
  }
  void SetValue(const std::string& control, int value) override {
    if (auto* bar = As<QProgressBar>(control)) bar->setValue(value);
  }
  int Value(const std::string& control) const override {
    auto* bar = As<QProgressBar>(control);
    return bar ? bar->value() : 0;
  }

  // ---- status bar ---------------------------------------------------------------------

  void SetPartText(const std::string& control, int part, const std::string& text) override {
    Control* c = Find(control);
    if (!c || c->kind != ControlKind::StatusBar || part < 0) return;
    while (static_cast<int>(c->parts.size()) <= part) AddPart(*c, -1);
    c->parts[part]->setText(FromGbk(text));
  }
  // Parts not yet made read as an empty string.
  std::string PartText(const std::string& control, int part) const override {
    const Control* c = Find(control);
    if (!c || part < 0 || part >= static_cast<int>(c->parts.size())) return {};
    return ToGbk(c->parts[part]->text());
  }

  // ---- grid ---------------------------------------------------------------------------

  void GridClear(const std::string& control) override {
    // Column widths are put back and the header shown or hidden again after the model is cleared.
    if (Control* c = FindGrid(control)) {
      c->grid->ClearCells();
      AfterGridReset(*c);
    }
  }
  void GridSetSize(const std::string& control, int rows, int columns) override {
    if (Control* c = FindGrid(control)) {
      c->grid->SetSize(rows, columns);
      AfterGridReset(*c);
    }
  }
  int GridRowCount(const std::string& control) const override {
    const Control* c = FindGrid(control);
    return c ? c->grid->GridRows() : 0;
  }
  int GridColumnCount(const std::string& control) const override {
    const Control* c = FindGrid(control);
    return c ? c->grid->GridColumns() : 0;
  }
  // Remembered as well as applied, so the width survives a later clear, resize or refill.
  void GridSetColumnWidth(const std::string& control, int column, int width) override {
    Control* c = FindGrid(control);
    if (!c || column < 0) return;
    c->columnWidths[column] = width;
    static_cast<QTableView*>(c->widget)->setColumnWidth(column, width);
  }
  // Writing row 0 may change GridRows, so the header visibility is checked again.
  void GridSetCell(const std::string& control, int row, int column,
                   const std::string& text) override {
    if (Control* c = FindGrid(control)) {
      c->grid->SetCell(row, column, text);
      if (row == 0) ShowGridHeader(*c);
    }
  }
  std::string GridCell(const std::string& control, int row, int column) const override {
    const Control* c = FindGrid(control);
    return c ? c->grid->Cell(row, column) : std::string();
  }
  void GridSetRows(const std::string& control, std::vector<std::vector<std::string>> rows,
                   int columns) override {
    if (Control* c = FindGrid(control)) {
      c->grid->SetRows(std::move(rows), columns);
      AfterGridReset(*c);
    }
  }
  void GridSetAlternateColours(const std::string& control, std::uint32_t even,
                               std::uint32_t odd) override {
    if (Control* c = FindGrid(control)) c->grid->SetRowColours(even, odd);
  }
  // The model row is 0-based and the result 1-based: current model row 0 gives 1; no current cell
  // gives -1.
  int GridFocusRow(const std::string& control) const override {
    const Control* c = FindGrid(control);
    if (!c) return -1;
    QModelIndex current = static_cast<QTableView*>(c->widget)->currentIndex();
    return current.isValid() ? current.row() + 1 : -1;
  }
  // Row is 1-based and column is clamped at 0; a row below 1, or a cell the model has no index
  // for, clears the current cell instead.
  void GridSetFocus(const std::string& control, int row, int column) override {
    Control* c = FindGrid(control);
    if (!c) return;
    auto* view = static_cast<QTableView*>(c->widget);
    QModelIndex at = c->grid->index(row - 1, std::max(0, column));
    if (row >= 1 && at.isValid()) {
      view->setCurrentIndex(at);
    } else {
      view->selectionModel()->clearCurrentIndex();
    }
  }

  // ---- HTML view ----------------------------------------------------------------------

  void ShowHtml(const std::string& control, std::string gbkHtml) override {
    // Decoded there: Qt must not pick a decoder from the page's charset tag.
    if (auto* browser = As<QTextBrowser>(control)) ShowHtmlPage(browser, std::move(gbkHtml));
  }
  // An unknown control or one that is not an HTML view gives an empty string.
  std::string HtmlText(const std::string& control) const override {
    auto* browser = As<QTextBrowser>(control);
    return browser ? ToGbk(HtmlPageText(browser)) : std::string();
  }

  // ---- the user, simulated ------------------------------------------------------------

  void Click(const std::string& control) override {
    Control* c = Find(control);
    if (!c || !c->widget->isEnabled()) return;
    if (auto* button = qobject_cast<QAbstractButton*>(c->widget)) {
      button->click();  // toggles as a click does and emits clicked()
    } else {
      Raise(c->name, forms::kClicked);
    }
  }

  // Selecting everything first makes the insert replace the whole text; the edit signals are not
  // suppressed here, so text-changed is raised as for typing. Other kinds are ignored.
  void TypeText(const std::string& control, const std::string& text) override {
    Control* c = Find(control);
    if (!c || !c->widget->isEnabled()) return;
    if (auto* edit = qobject_cast<QLineEdit*>(c->widget)) {
      edit->selectAll();
      edit->insert(FromGbk(text));
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(c->widget)) {
      multi->selectAll();
      multi->insertPlainText(ToEditLines(text));
    }
  }

  void GiveFocus(const std::string& control) override {
    Control* c = Find(control);
    if (!c || !c->widget->isEnabled()) return;
    const int before = c->focusEvents;
    c->widget->setFocus(Qt::MouseFocusReason);
    // A window that is not active (offscreen tests) gets no focus event from Qt.
    if (c->focusEvents == before && Find(control) == c) {
      QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
      QCoreApplication::sendEvent(c->widget, &event);
    }
  }

  // A scroll area gets mouse input on its viewport, which Connect also stamped with the control
  // name. The press lands at the centre, 50,20 for a 100 by 40 widget; with no release, only
  // left-mouse-pressed is raised, not clicked.
  void PressMouse(const std::string& control) override {
    Control* c = Find(control);
    if (!c || !c->widget->isEnabled()) return;
    QWidget* target = c->widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) target = area->viewport();
    QPointF local(target->width() / 2.0, target->height() / 2.0);
    QPointF global = target->mapToGlobal(local);
    QMouseEvent event(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
  }

  bool SaveScreenshot(const std::string& path) override {
    return dialog_->grab().save(FromGbk(path), "PNG");
  }

  // ---- used by the event watcher ------------------------------------------------------

  void Raise(const std::string& name, forms::Event event, int row = -1, int column = -1) {
    if (closed_) return;
    if (event == forms::kGotFocus) {
      if (Control* c = Find(name)) ++c->focusEvents;
    }
    auto it = handlers_.find({name, event});
    if (it == handlers_.end()) return;
    // A copy: the handler may rebind, remove the control or close the window.
    EventHandler handler = it->second;
    Busy busy(this);
    handler(*this, ControlEvent{name, event, row, column});
  }

  // Status bars are re-docked in creation order before the resized handler runs, so the handler
  // sees them at the new bottom edge.
  void WindowResized() {
    if (closed_) return;
    for (const auto& name : order_) {
      Control& c = *controls_.at(name);
      if (c.kind == ControlKind::StatusBar) Dock(c);
    }
    if (resized_) {
      WindowHandler handler = resized_;
      Busy busy(this);
      handler(*this);
    }
  }

  // Lets the watcher tell the dialog's own resize from a control's.
  bool IsWindowWidget(QObject* object) const { return object == dialog_; }
  Control* Find(const std::string& name) {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second.get();
  }
  const Control* Find(const std::string& name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second.get();
  }

 private:
  // Marks a handler or modal loop of this window on the stack: a window closed meanwhile
  // is deleted only after the last of them returns, whatever event loop runs in between
  // (a modal window opened by the handler may dispatch deferred deletions).
  class Busy {
   public:
    // Each Busy counts one handler or modal loop of this window on the stack.
    explicit Busy(FormWindow* window) : window_(window) { ++window_->busy_; }
    ~Busy() {
      // The last one out triggers DeleteWhenIdle, which does nothing unless Close has run.
      if (--window_->busy_ == 0) window_->DeleteWhenIdle();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    FormWindow* window_;
  };

  // The flag keeps deleteLater to one call; deleting the dialog deletes its owner, this object.
  void DeleteWhenIdle() {
    if (closed_ && busy_ == 0 && !deleteScheduled_) {
      deleteScheduled_ = true;
      dialog_->deleteLater();
    }
  }

  // Null for a missing control or a widget of another type, so the combo, progress and HTML calls
  // do nothing on the wrong kind.
  template <typename T>
  T* As(const std::string& name) const {
    const Control* c = Find(name);
    return c ? qobject_cast<T*>(c->widget) : nullptr;
  }

  Control* FindGrid(const std::string& name) {
    Control* c = Find(name);
    return c && c->grid ? c : nullptr;
  }
  const Control* FindGrid(const std::string& name) const {
    const Control* c = Find(name);
    return c && c->grid ? c : nullptr;
  }

  // The created handler runs on the first Show or ShowModal and never again; false when the window
  // was closed before or by that handler.
  bool RunCreated() {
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

  // An empty or unknown container, or one of a kind not listed, puts the control on the dialog;
  // record coordinates are then taken relative to the chosen parent.
  QWidget* ContainerWidget(const std::string& container) {
    Control* c = container.empty() ? nullptr : Find(container);
    if (!c) return dialog_;
    switch (c->kind) {
      case ControlKind::GroupBox:
      case ControlKind::ShapeBox:
      case ControlKind::PictureBox:
      case ControlKind::Label:
      case ControlKind::TransparentLabel:
        return c->widget;
      case ControlKind::TabControl:
        // Child places are measured from the tab control's own corner, tabs included, so
        // the children sit on the control itself, over its first page.
        return c->widget;
      default:
        return dialog_;
    }
  }

  // Creates the widget for the kind, then sets name, properties, geometry, font, check, colours,
  // border, enabled and visibility, adds status-bar parts and docks, connects the events and
  // registers the control. The reference stays valid because the Control lives behind a
  // unique_ptr.
  Control& Build(const forms::ControlRecord& record) {
    auto control = std::make_unique<Control>();
    Control& c = *control;
    c.kind = record.kind;
    c.name = record.name;
    c.container = record.container;
    QWidget* parent = ContainerWidget(record.container);
    const QString text = QString::fromUtf8(record.text);
    QWidget* w = nullptr;
    switch (record.kind) {
      case ControlKind::Label:
      case ControlKind::TransparentLabel:
      case ControlKind::PictureBox: {
        auto* label = new QLabel(parent);
        // Plain text, so markup in a caption shows literally instead of being rendered.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setText(text);
        w = label;
        break;
      }
      case ControlKind::Button:
      case ControlKind::ImageButton: {
        auto* button = new QPushButton(ButtonCaption(text), parent);
        // Enter in an edit box must not press a button of the form.
        button->setAutoDefault(false);
        button->setFlat(record.kind == ControlKind::ImageButton);
        w = button;
        break;
      }
      case ControlKind::RadioButton:
        w = new QRadioButton(ButtonCaption(text), parent);
        break;
      case ControlKind::CheckBox:
        w = new QCheckBox(ButtonCaption(text), parent);
        break;
      case ControlKind::EditBox: {
        auto* edit = new QLineEdit(text, parent);
        edit->setReadOnly(record.readOnly);
        w = edit;
        break;
      }
      case ControlKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(parent);
        // Line ends in the record text get the same treatment as in ApplyText.
        edit->setPlainText(ToEditLines(Utf8ToGbkText(record.text)));
        edit->setReadOnly(record.readOnly);
        w = edit;
        break;
      }
      case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        for (std::size_t i = 0; i < record.items.size(); ++i) {
          combo->addItem(QString::fromUtf8(record.items[i]), static_cast<int>(i));
        }
        // Item data are the indexes 0, 1, 2 and so on; no item is chosen after filling.
        combo->setCurrentIndex(-1);
        w = combo;
        break;
      }
      case ControlKind::GroupBox:
        w = new QGroupBox(ButtonCaption(text), parent);
        break;
      case ControlKind::ShapeBox: {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Box);
        w = frame;
        break;
      }
      case ControlKind::TabControl: {
        auto* tabs = new QTabWidget(parent);
        for (const auto& caption : record.items) {
          // Pages are empty widgets; child controls sit on the tab widget itself (see
          // ContainerWidget).
          tabs->addTab(new QWidget, ButtonCaption(QString::fromUtf8(caption)));
        }
        // Without captions one tab shows the record text, so Text and SetText, which use tab 0,
        // have a tab to work on.
        if (record.items.empty()) tabs->addTab(new QWidget, ButtonCaption(text));
        w = tabs;
        break;
      }
      case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        // A bar starts at 0 of 0 to 100 with no percentage text.
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        w = bar;
        break;
      }
      case ControlKind::StatusBar: {
        auto* bar = new QStatusBar(parent);
        bar->setSizeGripEnabled(false);
        w = bar;
        break;
      }
      case ControlKind::Grid: {
        auto* view = new QTableView(parent);
        c.grid = new qt::GridModel(view);
        view->setModel(c.grid);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setWordWrap(false);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setVisible(false);
        // The header stays hidden until the grid has rows; ShowGridHeader switches it.
        view->horizontalHeader()->setVisible(false);
        w = view;
        break;
      }
      case ControlKind::HtmlView: {
        auto* browser = new QTextBrowser(parent);
        // Clicking a link does not navigate away from the page shown.
        browser->setOpenLinks(false);
        w = browser;
        break;
      }
      // A timer or an unknown kind still gets a plain hidden widget, so every control has one for
      // properties and geometry.
      case ControlKind::Timer:
      default:
        w = new QWidget(parent);
        w->setVisible(false);
        break;
    }
    c.widget = w;
    // The object name and the control property both carry the name converted by FromName.
    w->setObjectName(qt::FromName(record.name));
    w->setProperty(kControlProperty, qt::FromName(record.name));
    w->setProperty(kTagProperty, QString::fromUtf8(record.tag));
    w->setGeometry(record.x, record.y, record.width, record.height);
    if (record.fontSize > 0) {
      QFont font = w->font();
      font.setPointSize(record.fontSize);
      w->setFont(font);
    }
    // The record's check state is applied only to checkable buttons: radio buttons and check
    // boxes.
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
      button->setChecked(record.checked);
    }
    // With default colours and no palette ever set, the Apply calls only store kNoColour.
    ApplyTextColour(c, record.textColour);
    ApplyBackColour(c, record.backColour);
    ApplyBorder(c, record.border);
    w->setEnabled(record.enabled);
    // A timer stays hidden whatever its record says.
    w->setVisible(record.kind != ControlKind::Timer && record.visible);
    // Parts come before docking, so the size hint used for the height includes them.
    if (record.kind == ControlKind::StatusBar) {
      for (int edge : record.parts) AddPart(c, edge);
      Dock(c);
    }
    Connect(c);
    controls_[record.name] = std::move(control);
    order_.push_back(record.name);
    return c;
  }

  // Every connection uses the watcher as context, so all of them go when the watcher is destroyed.
  // Edit signals are dropped while applyingText_ is set; the grid reports its current cell 1-based
  // by row and 0-based by column, so model cell 2,3 gives row 3, column 3.
  void Connect(Control& c) {
    QWidget* w = c.widget;
    const std::string name = c.name;
    QObject* context = watcher_.get();
    w->installEventFilter(context);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      area->viewport()->setProperty(kControlProperty, qt::FromName(name));
      area->viewport()->installEventFilter(context);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      QObject::connect(button, &QAbstractButton::clicked, context,
                       [this, name] { Raise(name, forms::kClicked); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      QObject::connect(edit, &QLineEdit::textChanged, context, [this, name] {
        if (!applyingText_) Raise(name, forms::kTextChanged);
      });
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
      QObject::connect(multi, &QPlainTextEdit::textChanged, context, [this, name] {
        if (!applyingText_) Raise(name, forms::kTextChanged);
      });
    } else if (c.grid) {
      auto* view = static_cast<QTableView*>(w);
      QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, context,
                       [this, name](const QModelIndex& current) {
                         if (current.isValid()) {
                           Raise(name, forms::kFocusMoved, current.row() + 1, current.column());
                         }
                       });
    }
  }

  // Sets a control's text without raising anything.
  void ApplyText(Control& c, const std::string& text) {
    QWidget* w = c.widget;
    applyingText_ = true;
    switch (c.kind) {
      case ControlKind::Label:
      case ControlKind::TransparentLabel:
      case ControlKind::PictureBox:
        static_cast<QLabel*>(w)->setText(FromGbk(text));
        break;
      case ControlKind::Button:
      case ControlKind::ImageButton:
      case ControlKind::RadioButton:
      case ControlKind::CheckBox:
        static_cast<QAbstractButton*>(w)->setText(ButtonCaption(FromGbk(text)));
        break;
      case ControlKind::EditBox:
        static_cast<QLineEdit*>(w)->setText(FromGbk(text));
        break;
      case ControlKind::MultiLineEdit:
        static_cast<QPlainTextEdit*>(w)->setPlainText(ToEditLines(text));
        break;
      case ControlKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(w);
        combo->setCurrentIndex(combo->findText(FromGbk(text)));
        break;
      }
      case ControlKind::GroupBox:
        static_cast<QGroupBox*>(w)->setTitle(ButtonCaption(FromGbk(text)));
        break;
      case ControlKind::TabControl: {
        auto* tabs = static_cast<QTabWidget*>(w);
        if (tabs->count()) tabs->setTabText(0, ButtonCaption(FromGbk(text)));
        break;
      }
      case ControlKind::StatusBar:
        // SetPartText sets label text only, so the flag is not needed there.
        applyingText_ = false;
        SetPartText(c.name, 0, text);
        break;
      case ControlKind::HtmlView:
        DropHtmlPage(static_cast<QTextBrowser*>(w));
        static_cast<QTextBrowser*>(w)->setPlainText(FromGbk(text));
        break;
      default:
        break;
    }
    applyingText_ = false;
  }

  // Only line and multi-line edits can be read-only; every other kind gives false.
  static bool IsReadOnly(const Control& c) {
    if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) return edit->isReadOnly();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(c.widget)) return multi->isReadOnly();
    return false;
  }

  // The request is stored first so TextColour reports it. If no palette was ever set there is
  // nothing to undo for kNoColour, so the widget is left alone; otherwise SetPaletteColour
  // restores the standard colours.
  void ApplyTextColour(Control& c, std::uint32_t bgr) {
    c.textColour = bgr;
    if (qt::IsOwnColour(bgr) && !c.widget->testAttribute(Qt::WA_SetPalette)) return;
    SetPaletteColour(c.widget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, bgr);
  }

  void ApplyBackColour(Control& c, std::uint32_t bgr) {
    c.backColour = bgr;
    if (qt::IsOwnColour(bgr) && !c.widget->testAttribute(Qt::WA_SetPalette)) return;
    SetPaletteColour(c.widget, {QPalette::Window, QPalette::Base, QPalette::Button}, bgr);
    // The background is filled only for a real colour, and never for a transparent label.
    c.widget->setAutoFillBackground(!qt::IsOwnColour(bgr) &&
                                    c.kind != ControlKind::TransparentLabel);
  }

  // Borders apply to labels and picture boxes, which are QFrames; other kinds store 0. Values
  // other than 1 and 2 also become 0, so 3 gives no frame.
  void ApplyBorder(Control& c, int border) {
    auto* frame = qobject_cast<QFrame*>(c.widget);
    if (!frame || (c.kind != ControlKind::Label && c.kind != ControlKind::TransparentLabel &&
                   c.kind != ControlKind::PictureBox)) {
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

  // A part's width is its edge minus the previous part's edge: edges 100, 250 and -1 give widths
  // 100 and 150 and a stretching third part. An edge of -1, or one not past the previous edge,
  // makes a stretching part.
  void AddPart(Control& c, int edge) {
    auto* bar = static_cast<QStatusBar*>(c.widget);
    auto* label = new QLabel(bar);
    label->setTextFormat(Qt::PlainText);
    int left = c.partEdges.empty() ? 0 : c.partEdges.back();
    c.partEdges.push_back(edge);
    c.parts.push_back(label);
    if (edge >= 0 && edge > left) {
      label->setFixedWidth(edge - left);
      bar->addWidget(label);
    } else {
      bar->addWidget(label, 1);
    }
  }

  // The status bar keeps to the bottom edge of the window, across its whole width.
  void Dock(Control& c) {
    QWidget* bar = c.widget;
    if (bar->parentWidget() != dialog_) return;
    int height = std::max(bar->height(), bar->sizeHint().height());
    bar->setGeometry(0, dialog_->height() - height, dialog_->width(), height);
  }

  void ShowGridHeader(Control& c) {
    // The header shows exactly when the grid has at least one row.
    static_cast<QTableView*>(c.widget)->horizontalHeader()->setVisible(c.grid->GridRows() > 0);
  }

  // Widths for columns past the new count are skipped but stay in the map, so they come back if
  // the grid grows again.
  void AfterGridReset(Control& c) {
    auto* view = static_cast<QTableView*>(c.widget);
    for (auto [column, width] : c.columnWidths) {
      if (column < c.grid->GridColumns()) view->setColumnWidth(column, width);
    }
    ShowGridHeader(c);
  }

  std::string formName_;
  FormDialog* dialog_;
  std::unique_ptr<EventWatcher> watcher_;
  // Keyed by control name; the unique_ptrs keep each Control at a fixed address across rehashing.
  std::unordered_map<std::string, std::unique_ptr<Control>> controls_;
  // Names in creation order, which ControlNames returns and WindowResized docks by.
  std::vector<std::string> order_;
  // Keyed by control name and one Event bit; lookups in Raise match the pair exactly.
  std::map<std::pair<std::string, unsigned>, EventHandler> handlers_;
  WindowHandler created_, resized_;
  std::vector<WindowHandler> destroying_;  // every one runs, in the order bound
  bool createdRan_ = false;
  bool closed_ = false;
  // True only inside ApplyText; the edit signal lambdas check it.
  bool applyingText_ = false;
  // Number of Busy objects alive; deletion waits for 0.
  int busy_ = 0;
  bool deleteScheduled_ = false;
};

// Never consumes an event: every path returns false, so Qt handles it as usual. A resize counts
// only for the dialog; focus-in and left-button press and release count only for objects carrying
// the control property.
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
    window_->Raise(name, forms::kGotFocus);
    return false;
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  if (type == QEvent::MouseButtonPress) {
    window_->Raise(name, forms::kLeftMousePressed);
    return false;
  }
  // Buttons have their own clicked(); the other controls are clicked by a release.
  auto* widget = qobject_cast<QWidget*>(watched);
  // A release counts as a click for non-buttons only when it falls inside the widget; releasing
  // outside raises nothing.
  if (!qobject_cast<QAbstractButton*>(watched) && widget &&
      widget->rect().contains(mouse->position().toPoint())) {
    window_->Raise(name, forms::kClicked);
  }
  return false;
}

}  // namespace

// The dialog owns the window object; the returned pointer stays valid until the dialog is deleted
// after Close.
Window* CreateWindowFromForm(const forms::FormRecord& form) {
  auto* dialog = new FormDialog;
  auto window = std::make_unique<FormWindow>(form, dialog);
  Window* result = window.get();
  dialog->owner = std::move(window);
  return result;
}

// A copy, so callers can close windows while walking it.
std::vector<Window*> OpenWindows() {
  const auto& list = OpenList();
  return {list.begin(), list.end()};
}

// Newest first, so among open windows of one form the latest is found; closed windows are no
// longer in the list.
Window* FindWindow(const std::string& formName) {
  const auto& list = OpenList();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->FormName() == formName) return *it;
  }
  return nullptr;
}

}  // namespace platform
