/*
 * Provides GBK-aware text rules for the practice window. FindText steps through the text by whole
 * characters, so every match starts on a character boundary. SplitText, ReplaceAll and
 * ContainsText are all built on FindText. IntegerValue maps full-width forms to ASCII and then
 * parses, and QuoteSqlText doubles quotes for SQL literals.
 */
#include "app/practice_text_rules.h"

#include <limits>

#include "platform/core/text.h"

namespace app::practice_text {

namespace {

// Position of the next occurrence of `part` at or after `from`, on a character boundary.
std::size_t FindText(const std::string& text, const std::string& part, std::size_t from) {
  // An empty part is never found, so ContainsText(x, "") is false.
  if (part.empty()) return std::string::npos;
  // The loop ends once fewer bytes remain than the part has.
  for (std::size_t i = from; i + part.size() <= text.size();
       i += platform::GbkCharLength(text, i)) {
    if (text.compare(i, part.size(), part) == 0) return i;
  }
  return std::string::npos;
}

}  // namespace

std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (delimiter.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  std::size_t start = 0;
  for (std::size_t at = FindText(text, delimiter, 0); at != std::string::npos;
       at = FindText(text, delimiter, start)) {
    pieces.push_back(text.substr(start, at - start));
    // The next search starts right after the delimiter, so "a||b" split by "|" gives {"a","","b"}.
    start = at + delimiter.size();
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = FindText(text, from, 0); at != std::string::npos;
       at = FindText(text, from, start)) {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
  }
  // The rest after the last match is appended; it is empty when the text ends with a match.
  out.append(text, start, std::string::npos);
  return out;
}

bool ContainsText(const std::string& text, const std::string& part) {
  return FindText(text, part, 0) != std::string::npos;
}

std::int32_t IntegerValue(const std::string& text) {
  // Full-width forms of GBK (A3 A1..A3 FE, and the full-width space A1 A1) as ASCII.
  std::string half;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t len = platform::GbkCharLength(text, i);
    if (len == 2) {
      auto trail = static_cast<unsigned char>(text[i + 1]);
      if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
        half += static_cast<char>(trail - 0x80);
      } else if (lead == 0xA1 && trail == 0xA1) {
        half += ' ';
      } else {
        // Byte 0x01 is not a space, sign or digit, so parsing stops at any other double-byte
        // character.
        half += '\x01';  // any other character ends the number
      }
    } else {
      half += static_cast<char>(lead);
    }
    i += len;
  }
  std::size_t i = 0;
  while (i < half.size() && (half[i] == ' ' || (half[i] >= '\t' && half[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < half.size() && (half[i] == '+' || half[i] == '-')) negative = half[i++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < half.size() && half[i] >= '0' && half[i] <= '9'; ++i) {
    value = value * 10 + (half[i] - '0');
    // kLimit is 2147483648, so "-2147483648" and anything more negative give INT32_MIN, and any
    // positive value at or above kLimit gives INT32_MAX.
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(value >= kLimit ? kLimit - 1 : value);
}

std::string QuoteSqlText(const std::string& value) {
  // A ' (0x27) is never the second byte of a GBK character, so bytes are enough here.
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    out += ch;
    // For example, "it's" becomes "it''s".
    if (ch == '\'') out += '\'';
  }
  return out;
}

}  // namespace app::practice_text
