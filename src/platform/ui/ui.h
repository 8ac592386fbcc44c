// The toolkit stand-in: application, exit routine, message loop, windows built from form
// records, controls, message boxes, timers. Qt stays behind this header. The user's input,
// simulated for tests, is in test_input.h.
//
// Control names are the names of the form records (UTF-8 as written in the source);
// every text handed in or out is GBK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/form_record.h"

namespace platform {

// Where the one table of an HTML page has its rows, as byte offsets into the page.
struct HtmlTableRows {
  std::size_t contentStart = 0;   // just after the table's start tag
  std::vector<std::size_t> rows;  // where each "<tr" of the table starts, in order
  std::size_t end = 0;            // where "</table" starts
};

// ---- application -------------------------------------------------------------------

// The platform's start-up call: makes the application object (once), loads Qt's Chinese
// translations for the standard buttons. Safe to call again (tests).
void StartApplication(int& argc, char** argv);
// Registers the one exit routine; it runs once however the program ends (normal return,
// EndProgram, exit()).
void RegisterExitRoutine(void (*routine)());
// Runs the exit routine now if it has not run yet (EndProgram and the atexit hook use it).
void RunExitRoutine();
// Runs the message loop until EndProgram; returns the code given to it.
int RunMessageLoop();
// Ends the program with a code: the message loop returns it. Outside a loop the process
// exits with it after the exit routine.
void EndProgram(int code);
// Dispatches pending window messages (events, timers) and returns.
void DispatchPendingMessages();

// ---- message boxes -------------------------------------------------------------------

enum MessageBoxAnswer { kAnswerOk = 1, kAnswerYes = 6, kAnswerNo = 7 };

struct MessageBoxRecord {
  std::string text;   // GBK
  int flags = 0;      // 0, 16, 64 or 68
  std::string title;  // GBK; the default title when none was given
};

// Shows a box and returns the answer. flags: 0 no icon, 16 error, 64 information,
// 68 information with Yes and No. An empty title shows the default title "信息：".
int ShowMessage(const std::string& text, int flags = 0, const std::string& title = {});

// Tests install a responder: every box is handed to it instead of being shown, and its
// return value is the answer. An empty function restores real boxes.
using MessageBoxResponder = std::function<int(const MessageBoxRecord&)>;
void SetMessageBoxResponder(MessageBoxResponder responder);

// ---- timers ----------------------------------------------------------------------------

// A repeating timer on the user-interface thread. Returns its identifier (never 0).
int StartTimer(int milliseconds, std::function<void()> callback);
void StopTimer(int id);

// ---- windows ------------------------------------------------------------------------

class Window;

// Geometry of a control or window, in pixels relative to its container (client area; a
// tab control's children are measured from the tab control's own corner).
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ControlEvent {
  std::string control;  // the name of the control that raised the event
  Event event;
  int row = -1, column = -1;  // grid focus events
};

using EventHandler = std::function<void(Window&, const ControlEvent&)>;
using WindowHandler = std::function<void(Window&)>;

// A window built from a form record. Its controls are found by name. Operations on a
// name the window does not have do nothing and read as empty/false/0.
class Window {
 public:
  virtual ~Window() = default;

  // Handlers; bind them before Show/ShowModal. `created` runs once the controls exist,
  // before the window is first shown; `destroying` handlers run once, in the order they
  // were bound, when the window is about to go (other parts of the program may add theirs).
  virtual void OnCreated(WindowHandler handler) = 0;
  virtual void OnDestroying(WindowHandler handler) = 0;
  // Bound to the events listed in the control's record (or any event, for tests).
  virtual void Bind(const std::string& control, Event event, EventHandler handler) = 0;

  virtual void Show() = 0;      // non-modal
  virtual int ShowModal() = 0;  // runs a modal loop until Close
  virtual void Close() = 0;     // destroys the window (runs `destroying` once)
  virtual bool IsOpen() const = 0;

  virtual std::string FormName() const = 0;
  virtual std::vector<std::string> ControlNames() const = 0;  // in creation order
  // Runs after every resize of the window (the window's own controls may be moved there).
  virtual void OnResized(WindowHandler handler) = 0;

  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& text) = 0;
  virtual Rect WindowRect() const = 0;  // client area: x, y on screen; width, height
  virtual void Resize(int width, int height) = 0;

  // Generic properties
  virtual bool Has(const std::string& control) const = 0;
  virtual std::string Text(const std::string& control) const = 0;
  virtual void SetText(const std::string& control, const std::string& text) = 0;
  virtual std::string Tag(const std::string& control) const = 0;
  virtual void SetTag(const std::string& control, const std::string& tag) = 0;
  virtual bool Visible(const std::string& control) const = 0;
  virtual void SetVisible(const std::string& control, bool visible) = 0;
  virtual bool Enabled(const std::string& control) const = 0;
  virtual void SetEnabled(const std::string& control, bool enabled) = 0;
  virtual bool Checked(const std::string& control) const = 0;
  // Setting a check from the program raises no clicked event. Unchecking the checked
  // radio of a group is allowed.
  virtual void SetChecked(const std::string& control, bool checked) = 0;
  virtual Rect Geometry(const std::string& control) const = 0;
  virtual void SetGeometry(const std::string& control, const Rect& rect) = 0;
  virtual int FontSize(const std::string& control) const = 0;
  virtual void SetFontSize(const std::string& control, int points) = 0;
  virtual void SetTextColour(const std::string& control, std::uint32_t bgr) = 0;
  virtual void SetBackColour(const std::string& control, std::uint32_t bgr) = 0;
  virtual std::uint32_t TextColour(const std::string& control) const = 0;
  virtual std::uint32_t BackColour(const std::string& control) const = 0;
  virtual void SetBorder(const std::string& control, int border) = 0;  // 0, 1 sunken, 2 raised
  virtual int Border(const std::string& control) const = 0;
  virtual void SetFocus(const std::string& control) = 0;
  // Paints the control at once, without dispatching any message (progress inside a loop
  // that does not yield).
  virtual void Repaint(const std::string& control) = 0;

  // Makes a new control `name` as a copy of `model` (kind, container, geometry, texts,
  // colours, font, bound events); false when `name` exists or `model` does not.
  virtual bool CopyControl(const std::string& model, const std::string& name) = 0;
  virtual bool RemoveControl(const std::string& name) = 0;

  // Combo box. Items listed in the form record get their index as value.
  virtual void AddItem(const std::string& control, const std::string& text, int value) = 0;
  virtual void ClearItems(const std::string& control) = 0;
  virtual int ItemCount(const std::string& control) const = 0;
  virtual int CurrentItem(const std::string& control) const = 0;  // -1 when none chosen
  virtual void SetCurrentItem(const std::string& control, int index) = 0;
  virtual int ItemValue(const std::string& control, int index) const = 0;

  // Progress bar
  virtual void SetRange(const std::string& control, int minimum, int maximum) = 0;
  virtual void SetValue(const std::string& control, int value) = 0;
  virtual int Value(const std::string& control) const = 0;

  // Status bar parts, counted from 0
  virtual void SetPartText(const std::string& control, int part, const std::string& text) = 0;
  virtual std::string PartText(const std::string& control, int part) const = 0;

  // Grid: a view over a model of texts. Row 0 is the fixed header row (column names); the
  // focus row is -1 or a data row. Clearing or refilling moves no focus and raises nothing.
  virtual void GridClear(const std::string& control) = 0;
  virtual void GridSetSize(const std::string& control, int rows, int columns) = 0;
  virtual int GridRowCount(const std::string& control) const = 0;
  virtual int GridColumnCount(const std::string& control) const = 0;
  virtual void GridSetColumnWidth(const std::string& control, int column, int width) = 0;
  virtual void GridSetCell(const std::string& control, int row, int column,
                           const std::string& text) = 0;
  virtual std::string GridCell(const std::string& control, int row, int column) const = 0;
  // Fills the whole grid at once, rows of cells (GBK); faster than cell by cell. rows[0]
  // is grid row 0, the header row; the row count becomes rows.size(). The grid keeps the
  // rows it is given: hand them over with std::move when they are not needed any more.
  virtual void GridSetRows(const std::string& control, std::vector<std::vector<std::string>> rows,
                           int columns) = 0;
  virtual void GridSetAlternateColours(const std::string& control, std::uint32_t even,
                                       std::uint32_t odd) = 0;
  virtual int GridFocusRow(const std::string& control) const = 0;  // -1 when none
  virtual void GridSetFocus(const std::string& control, int row, int column) = 0;

  // HTML view: shows an HTML document given as GBK text (decoded by our own conversion).
  // A "</p>" that closes no paragraph breaks the line, as browsers show it. The view keeps
  // the page it is given: hand it over with std::move when it is not needed any more.
  virtual void ShowHtml(const std::string& control, std::string gbkHtml) = 0;
  // Shows the GBK page in the file `path` as ShowHtml shows it, with its one table's rows
  // where `rows` says. A page of many rows is not read whole: the view keeps the file open
  // (never its name) and reads a row when it comes on screen. What cannot be read is not
  // shown.
  virtual void ShowHtmlFile(const std::string& control, const std::string& path,
                            HtmlTableRows rows) = 0;
  virtual std::string HtmlText(const std::string& control) const = 0;  // plain text shown
};

// Builds a window from its record; the window lives until Close (or the end of the
// program). The returned pointer stays valid until Close; after Close the object is
// deleted later by the message loop.
Window* CreateWindowFromForm(const FormRecord& form);

// Every window currently open, in creation order (tests find windows by form name).
std::vector<Window*> OpenWindows();
Window* FindWindow(const std::string& formName);

// The style sheet of the skin engine (empty: the toolkit's default look).
void ApplyStyleSheet(const std::string& utf8StyleSheet);

// True when a font with Chinese characters is installed.
bool HasChineseFont();

}  // namespace platform
