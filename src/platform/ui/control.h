// One control of a window built from its record, and the table of control kinds (internal).
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/form_record.h"

class QLabel;

namespace platform::qt {

class GridModel;

// Widget properties: the control's name (also on a scroll area's viewport, which receives
// the mouse) and its tag.
inline constexpr char kControlProperty[] = "examControl";
inline constexpr char kTagProperty[] = "tag";

// A control of a window: its widget and the state the toolkit keeps beside it.
struct Control {
  ControlKind kind = ControlKind::Label;
  std::string name;
  std::string container;
  QWidget* widget = nullptr;
  std::uint32_t textColour = kNoColour;
  std::uint32_t backColour = kNoColour;
  int border = 0;
  GridModel* grid = nullptr;
  std::map<int, int> columnWidths;  // kept across refills of the grid
  std::vector<int> partEdges;       // status bar: right edge of each part, -1 the rest
  std::vector<QLabel*> parts;
  int focusEvents = 0;  // got-focus events raised so far (a simulated focus falls back on it)
};

// Raises one of a control's events; row and column locate the grid's focus cell.
using RaiseEvent = std::function<void(Event event, int row, int column)>;

// What one kind of control is. Every kind has one entry in the table, so a new kind is one
// new entry: how its widget is made, how its text reads and writes, which of its widget's
// signals raise events, and the few rules that set it apart.
struct ControlKindEntry {
  ControlKind kind;
  // Makes the widget inside `parent`; may fill the control's own state (grid, parts).
  QWidget* (*make)(const ControlRecord& record, QWidget* parent, Control& control);
  std::string (*readText)(const Control& control);              // GBK
  void (*writeText)(Control& control, const std::string& gbk);  // GBK
  // Connects the widget's signals to `raise` (null: the kind has no signal of its own;
  // clicks, focus and mouse presses come through the window's event filter).
  void (*connect)(Control& control, QObject* context, const RaiseEvent& raise);
  bool holdsControls;  // controls that name it as container are placed on it
  bool framed;         // takes a border style: none, sunken, raised
  bool transparent;    // a background colour colours it but never fills it
  bool typed;          // the user types its text: a write from the program raises text changed
  bool shown;          // false: never visible (a timer)
  bool docked;         // keeps to the bottom edge of the window, across its width
};

const ControlKindEntry& KindEntry(ControlKind kind);

// ---- appearance (control_appearance.cpp) ----------------------------------------------

void ApplyTextColour(Control& control, std::uint32_t bgr);
void ApplyBackColour(Control& control, std::uint32_t bgr);
void ApplyBorder(Control& control, int border);
void ApplyFontSize(Control& control, int points);
bool IsReadOnly(const Control& control);

// ---- status bar, grid and HTML view adapters (control_adapters.cpp) ------------------

// Status bar parts, counted from 0. A part with edge -1 takes the rest of the width.
void AddStatusPart(Control& bar, int edge);
std::string StatusPartText(const Control& bar, int part);
void SetStatusPartText(Control& bar, int part, const std::string& gbk);
// Places a status bar lying on the window itself at the window's bottom edge.
void DockToBottom(Control& bar, QWidget* window);

// After the grid's model was refilled: column widths set before are kept, the header row
// shows when the grid has rows.
void AfterGridReset(Control& grid);
void ShowGridHeader(Control& grid);

// The plain text an HTML view shows: the whole page, not just the rows shown so far.
std::string HtmlViewText(const Control& view);

}  // namespace platform::qt
