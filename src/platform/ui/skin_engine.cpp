/*
 * Turns a skin text into a Qt style sheet and applies it. SkinStyleSheet checks the header line,
 * starts from default colours, overrides them with the key=value lines that pass validation, then
 * builds one fixed set of rules for buttons, group boxes, edits and progress bars from the
 * resulting values. SkinH_AttachRes wraps raw bytes into that text and hands the result to
 * ApplyStyleSheet.
 */
#include "platform/ui/skin_engine.h"

#include <cctype>
#include <map>
#include <sstream>

#include "platform/ui/ui.h"

namespace platform {
namespace {

// Exactly "#" plus six hex digits; "#abc" or "red" is rejected.
bool IsColour(const std::string& v) {
  if (v.size() != 7 || v[0] != '#') return false;
  for (std::size_t i = 1; i < v.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

// Allowing only letters, digits, blanks and "-" keeps a quote from ending the quoted family name
// written into the style sheet.
bool IsFontFamily(const std::string& v) {
  if (v.empty() || v.size() > 64) return false;
  for (char ch : v)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != ' ' && ch != '-') return false;
  return true;
}

// Stripping "\r" lets CR LF lines compare equal to LF ones; an all-blank line becomes empty.
std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string SkinStyleSheet(const std::string& skin) {
  std::istringstream in(skin);
  std::string line;
  // Without the header the result is empty, which restores the default look.
  if (!std::getline(in, line) || Trim(line) != "EXAMSKIN 1") return {};
  // Empty font entries mean no font declarations are written at all.
  std::map<std::string, std::string> v{
      {"accent", "#3A6EA5"}, {"button", "#EEF2F6"}, {"button-text", "#1F2933"}, {"edit", "#FFFFFF"},
      {"border", "#B6C2CE"}, {"font", ""},          {"font-size", ""},
  };
  while (std::getline(in, line)) {
    line = Trim(line);
    // The check is on the first character of the whole line, so colour values like "#FFFFFF" after
    // "=" are not affected.
    if (line.empty() || line[0] == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    if (key == "font") {
      if (IsFontFamily(value)) v[key] = value;
    } else if (key == "font-size") {
      int points = 0;
      // Reads a leading integer: "12pt" gives 12, "abc" leaves 0 and is rejected; "40" is out of
      // range and keeps the previous value.
      std::istringstream(value) >> points;
      if (points >= 6 && points <= 32) v[key] = std::to_string(points);
    } else if (v.count(key) && IsColour(value)) {
      v[key] = value;
    }
  }
  std::string font;
  // The leading space fits each fragment directly after a rule's "{".
  if (!v["font"].empty()) font += " font-family: \"" + v["font"] + "\";";
  if (!v["font-size"].empty()) font += " font-size: " + v["font-size"] + "pt;";
  std::string qss;
  qss += "QPushButton {" + font + " background-color: " + v["button"] +
         "; color: " + v["button-text"] + "; border: 1px solid " + v["border"] +
         "; border-radius: 4px; padding: 2px 6px; }\n";
  qss += "QPushButton:hover { border-color: " + v["accent"] + "; }\n";
  qss += "QPushButton:pressed { background-color: " + v["accent"] + "; color: #FFFFFF; }\n";
  qss += "QPushButton:disabled { color: #8C96A0; border-color: #D3DAE0; }\n";
  qss += "QGroupBox {" + font + " border: 1px solid " + v["border"] +
         "; border-radius: 4px; margin-top: 7px; }\n";
  qss += "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: " +
         v["accent"] + "; }\n";
  qss += "QLineEdit, QPlainTextEdit, QComboBox {" + font + " background-color: " + v["edit"] +
         "; border: 1px solid " + v["border"] + "; border-radius: 3px; padding: 1px 3px; }\n";
  qss += "QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border-color: " + v["accent"] +
         "; }\n";
  qss += "QProgressBar { border: 1px solid " + v["border"] +
         "; border-radius: 3px; background: " + v["edit"] + "; text-align: center; }\n";
  qss += "QProgressBar::chunk { background-color: " + v["accent"] + "; }\n";
  return qss;
}

int SkinH_AttachRes(const unsigned char* data, int length, const char*, int, int, int) {
  std::string skin;
  if (data && length > 0)
    skin.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  const std::string qss = SkinStyleSheet(skin);
  ApplyStyleSheet(qss);
  // Null data or a length of zero or less makes an empty text, which fails the header check and
  // returns 0.
  return qss.empty() ? 0 : 1;
}

}  // namespace platform
