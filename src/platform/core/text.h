// Text conversion between GBK (code page 936), the program's own text, and UTF-8/UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// GBK bytes to UTF-8. A byte sequence that is not GBK becomes "?", the rest survives.
std::string GbkToUtf8Text(std::string_view gbk);

// UTF-8 bytes to GBK. A character outside GBK (or a broken sequence) becomes "?".
std::string Utf8ToGbkText(std::string_view utf8);

// GBK bytes to UTF-16 units and back, with the same "?" rule.
std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view utf16);

// A UTF-8 literal of the source code as GBK, for the program's fixed texts.
std::string Gbk(std::string_view utf8);

// Length of the GBK character that starts at s[i]: 2 for a lead byte 0x81-0xFE
// followed by another byte, else 1.
inline std::size_t GbkCharLength(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  return (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) ? 2 : 1;
}

}  // namespace platform
