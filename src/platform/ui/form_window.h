// The window built from a form record (internal): one top-level dialog, every control a
// widget at its fixed place, events raised to the handlers bound by control name.
//
// Its rooms: form_window.cpp (lifetime, building and copying controls),
// window_events.cpp (event routing), window_properties.cpp (generic properties),
// window_adapters.cpp (combo box, progress bar, status bar, grid, HTML view).
#pragma once

#include <QDialog>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/ui.h"

namespace platform::qt {

// The top-level widget; it owns the window object, so both go together.
class FormDialog : public QDialog {
 public:
  FormDialog() : QDialog(nullptr, Qt::Window) {}
  std::unique_ptr<Window> owner;
  bool closing = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A form is not closed by the Escape key.
  void reject() override {}
};

class FormWindow;

// Watches the controls and the window for the events Qt has no signal for. Deleted with
// the window object, which disconnects everything that calls back into it.
class EventWatcher : public QObject {
 public:
  explicit EventWatcher(FormWindow* window) : window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FormWindow* window_;
};

class FormWindow : public Window {
 public:
  FormWindow(const FormRecord& form, FormDialog* dialog);
  ~FormWindow() override;

  // ---- handlers and life (form_window.cpp, window_events.cpp) ------------------------
  void OnCreated(WindowHandler handler) override;
  void OnDestroying(WindowHandler handler) override;
  void OnResized(WindowHandler handler) override;
  void Bind(const std::string& control, Event event, EventHandler handler) override;
  void Show() override;
  int ShowModal() override;
  void Close() override;
  bool IsOpen() const override { return !closed_; }
  std::string FormName() const override { return formName_; }
  std::vector<std::string> ControlNames() const override { return order_; }

  // ---- window and generic properties (window_properties.cpp) -------------------------
  std::string Caption() const override;
  void SetCaption(const std::string& text) override;
  Rect WindowRect() const override;
  void Resize(int width, int height) override;
  bool Has(const std::string& control) const override { return Find(control) != nullptr; }
  std::string Text(const std::string& control) const override;
  void SetText(const std::string& control, const std::string& text) override;
  std::string Tag(const std::string& control) const override;
  void SetTag(const std::string& control, const std::string& tag) override;
  bool Visible(const std::string& control) const override;
  void SetVisible(const std::string& control, bool visible) override;
  bool Enabled(const std::string& control) const override;
  void SetEnabled(const std::string& control, bool enabled) override;
  bool Checked(const std::string& control) const override;
  void SetChecked(const std::string& control, bool checked) override;
  Rect Geometry(const std::string& control) const override;
  void SetGeometry(const std::string& control, const Rect& rect) override;
  int FontSize(const std::string& control) const override;
  void SetFontSize(const std::string& control, int points) override;
  void SetTextColour(const std::string& control, std::uint32_t bgr) override;
  void SetBackColour(const std::string& control, std::uint32_t bgr) override;
  std::uint32_t TextColour(const std::string& control) const override;
  std::uint32_t BackColour(const std::string& control) const override;
  void SetBorder(const std::string& control, int border) override;
  int Border(const std::string& control) const override;
  void SetFocus(const std::string& control) override;
  void Repaint(const std::string& control) override;

  // ---- controls made and removed at run time (form_window.cpp) -----------------------
  bool CopyControl(const std::string& model, const std::string& name) override;
  bool RemoveControl(const std::string& name) override;

  // ---- adapters of single kinds (window_adapters.cpp) --------------------------------
  void AddItem(const std::string& control, const std::string& text, int value) override;
  void ClearItems(const std::string& control) override;
  int ItemCount(const std::string& control) const override;
  int CurrentItem(const std::string& control) const override;
  void SetCurrentItem(const std::string& control, int index) override;
  int ItemValue(const std::string& control, int index) const override;
  void SetRange(const std::string& control, int minimum, int maximum) override;
  void SetValue(const std::string& control, int value) override;
  int Value(const std::string& control) const override;
  void SetPartText(const std::string& control, int part, const std::string& text) override;
  std::string PartText(const std::string& control, int part) const override;
  void GridClear(const std::string& control) override;
  void GridSetSize(const std::string& control, int rows, int columns) override;
  int GridRowCount(const std::string& control) const override;
  int GridColumnCount(const std::string& control) const override;
  void GridSetColumnWidth(const std::string& control, int column, int width) override;
  void GridSetCell(const std::string& control, int row, int column,
                   const std::string& text) override;
  std::string GridCell(const std::string& control, int row, int column) const override;
  void GridSetRows(const std::string& control, std::vector<std::vector<std::string>> rows,
                   int columns) override;
  void GridSetAlternateColours(const std::string& control, std::uint32_t even,
                               std::uint32_t odd) override;
  int GridFocusRow(const std::string& control) const override;
  void GridSetFocus(const std::string& control, int row, int column) override;
  void ShowHtml(const std::string& control, std::string gbkHtml) override;
  void ShowHtmlFile(const std::string& control, const std::string& path,
                    HtmlTableRows rows) override;
  std::string HtmlText(const std::string& control) const override;

  // ---- inside the toolkit: the event watcher and the simulated user ------------------
  // Runs the handler bound to the control's event, if any (nothing once closed).
  void Raise(const std::string& name, Event event, int row = -1, int column = -1);
  void WindowResized();
  bool IsWindowWidget(QObject* object) const { return object == dialog_; }
  QWidget* WindowWidget() const { return dialog_; }
  Control* Find(const std::string& name);
  const Control* Find(const std::string& name) const;

 private:
  // Marks a handler or modal loop of this window on the stack: a window closed meanwhile
  // is deleted only after the last of them returns, whatever event loop runs in between
  // (a modal window opened by the handler may dispatch deferred deletions).
  class Busy {
   public:
    explicit Busy(FormWindow* window) : window_(window) { ++window_->busy_; }
    ~Busy() {
      if (--window_->busy_ == 0) window_->DeleteWhenIdle();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    FormWindow* window_;
  };

  void DeleteWhenIdle();
  bool RunCreated();

  template <typename T>
  T* As(const std::string& name) const {
    const Control* c = Find(name);
    return c ? qobject_cast<T*>(c->widget) : nullptr;
  }
  Control* FindGrid(const std::string& name);
  const Control* FindGrid(const std::string& name) const;

  // Building (form_window.cpp)
  QWidget* ContainerWidget(const std::string& container);
  Control& Build(const ControlRecord& record);
  // Connects the control's signals and the event watcher (window_events.cpp).
  void Connect(Control& c);
  // Sets a control's text without raising anything.
  void ApplyText(Control& c, const std::string& text);

  std::string formName_;
  FormDialog* dialog_;
  std::unique_ptr<EventWatcher> watcher_;
  std::unordered_map<std::string, std::unique_ptr<Control>> controls_;
  std::vector<std::string> order_;
  std::map<std::pair<std::string, unsigned>, EventHandler> handlers_;
  WindowHandler created_, resized_;
  std::vector<WindowHandler> destroying_;  // every one runs, in the order bound
  bool createdRan_ = false;
  bool closed_ = false;
  bool applyingText_ = false;
  int busy_ = 0;
  bool deleteScheduled_ = false;
};

}  // namespace platform::qt
