// Form records: a window and its controls described as data; the toolkit builds windows
// from them (the vocabulary of ui.h). No Qt here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ControlKind {
  Label,             // QLabel with optional border and colours
  TransparentLabel,  // QLabel without background
  Button,
  ImageButton,
  RadioButton,
  CheckBox,
  EditBox,           // single line
  MultiLineEdit,     // multi-line edit box
  ComboBox,          // items with values, no item chosen after filling
  GroupBox,
  ShapeBox,
  TabControl,
  PictureBox,
  ProgressBar,
  StatusBar,         // docked at the bottom edge; parts addressed from 0
  Timer,
  Grid,
  HtmlView,
};

// Events a control can raise; a control record lists the ones bound to handlers.
enum Event : unsigned {
  kClicked = 1u << 0,
  kTextChanged = 1u << 1,
  kLeftMousePressed = 1u << 2,
  kGotFocus = 1u << 3,
  kFocusMoved = 1u << 4,  // the grid's focus cell moved
};

// Colours are 0x00BBGGRR; kNoColour leaves the toolkit's own colour.
inline constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;

struct ControlRecord {
  ControlKind kind = ControlKind::Label;
  std::string name;       // the control's name (UTF-8 in the source, GBK at run time)
  std::string container;  // the containing control's name; empty for the window
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;  // caption or text (UTF-8 in the source)
  std::string tag;
  unsigned events = 0;  // bound events, a set of Event bits
  bool visible = true;
  bool enabled = true;
  bool checked = false;
  int border = 0;       // labels: 0 none, 1 sunken, 2 raised
  int fontSize = 0;     // points; 0 leaves the default
  std::uint32_t textColour = kNoColour;
  std::uint32_t backColour = kNoColour;
  std::vector<int> parts;  // status bar: the right edge of each part; tab control: unused
  std::vector<std::string> items;  // tab control: the tab captions
  bool readOnly = false;
  bool multiSelect = false;
  int interval = 0;  // timer: milliseconds (0: stopped)
};

struct FormRecord {
  std::string name;     // the window class name, e.g. "BankChoiceWindow"
  std::string caption;  // UTF-8 in the source
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<ControlRecord> controls;
};

// A control record with the fields most controls need; the rest keep their defaults.
ControlRecord Control(ControlKind kind, const char* name, const char* container, int x, int y,
                      int width, int height, const char* text = "", unsigned events = 0,
                      bool checked = false);

}  // namespace platform
