// Conversions at the boundary between the program's own values and Qt's (internal).
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>

#include "platform/ui/form_record.h"
#include "platform/core/text.h"

namespace platform::qt {

inline QString FromGbk(const std::string& gbk) {
  if (gbk.empty()) return {};
  return QString::fromStdU16String(GbkToUtf16(gbk));
}

inline std::string ToGbk(const QString& text) {
  if (text.isEmpty()) return {};
  return Utf16ToGbk(text.toStdU16String());
}

// A multi-line edit holds "\n" lines; the program's texts break lines with "\r\n".
inline QString ToEditLines(const std::string& gbk) {
  QString text = FromGbk(gbk);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

inline std::string FromEditLines(const QString& text) {
  QString lines = text;
  return ToGbk(lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

// Control names are UTF-8 as the form records write them.
inline QString FromName(const std::string& utf8) { return QString::fromUtf8(utf8); }

// A colour with any bit of the high byte set stands for the toolkit's own colour
// (kNoColour, and 0xFF000000 which the grid takes as its default background).
inline bool IsOwnColour(std::uint32_t bgr) { return (bgr & 0xFF000000u) != 0; }

// Colours are 0x00BBGGRR: red in the low byte.
inline QColor ToQColor(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace platform::qt
