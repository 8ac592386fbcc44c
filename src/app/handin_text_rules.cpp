/*
 * Provides GBK-aware text helpers for the hand-in: removing and trimming blanks, reading an
 * integer, splitting and replacing. A blank is an ASCII space or the two-byte full-width space A1
 * A1. Each loop walks whole characters with GbkCharLength, so a blank, delimiter or search text is
 * only ever matched at the start of a character.
 */
#include "app/handin_text_rules.h"

#include <climits>

#include "platform/core/text.h"

namespace app::handin {
namespace {

bool IsFullWidthSpace(const std::string& s, std::size_t i) {
  // The bound check keeps a lone A1 at the end of the text from reading past it.
  return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0xA1 &&
         static_cast<unsigned char>(s[i + 1]) == 0xA1;
}

// Length of the blank at s[i] (1 or 2 bytes), 0 when there is none.
std::size_t BlankLength(const std::string& s, std::size_t i) {
  // Only the space counts as a blank here; tabs and line breaks are kept.
  if (s[i] == ' ') return 1;
  return IsFullWidthSpace(s, i) ? 2 : 0;
}

}  // namespace

std::string RemoveBlanks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = platform::GbkCharLength(text, i);
    if (BlankLength(text, i) == 0) out.append(text, i, n);
    i += n;
  }
  return out;
}

std::string TrimBlanks(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t n = BlankLength(text, begin);
    if (n == 0) break;
    begin += n;
  }
  // The end is found by walking whole characters from the first kept one.
  std::size_t end = begin;
  // end is the end of the last character that is not blank. For "  ab" followed by a full-width
  // space, begin=2 and end=4, giving "ab". A text that is all blanks gives "".
  for (std::size_t i = begin; i < text.size();) {
    std::size_t n = platform::GbkCharLength(text, i);
    if (BlankLength(text, i) == 0) end = i + n;
    i += n;
  }
  return text.substr(begin, end - begin);
}

int TextToInteger(const std::string& text) {
  // Full-width forms (A3 xx) become their half-width characters first.
  std::string half;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = platform::GbkCharLength(text, i);
    auto lead = static_cast<unsigned char>(text[i]);
    if (n == 2 && lead == 0xA3) {
      // For example, A3 B1 becomes 0x31, the digit 1, so full-width digits and signs parse like
      // ASCII ones.
      half += static_cast<char>(static_cast<unsigned char>(text[i + 1]) - 0x80);
    } else if (IsFullWidthSpace(text, i)) {
      half += ' ';
    } else {
      half.append(text, i, n);
    }
    i += n;
  }
  std::size_t i = 0;
  while (i < half.size() && (half[i] == ' ' || (half[i] >= '\t' && half[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < half.size() && (half[i] == '+' || half[i] == '-')) negative = half[i++] == '-';
  long long value = 0;
  for (; i < half.size() && half[i] >= '0' && half[i] <= '9'; ++i) {
    value = value * 10 + (half[i] - '0');
    // Capping at INT_MAX+1 keeps the long long from overflowing on long digit runs, and still lets
    // "-2147483648" reach INT_MIN. A positive value that large is clamped to INT_MAX below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> pieces;
  // With "|" as the delimiter, "a|b|" gives {"a","b"} and "|a" gives {"","a"}. A trailing empty
  // piece is dropped, and a leading one is kept.
  if (text.empty()) return pieces;
  if (delimiter.empty()) return {text};
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, delimiter.size(), delimiter) == 0) {
      pieces.push_back(text.substr(start, i - start));
      i += delimiter.size();
      start = i;
    } else {
      // Stepping by whole characters means the delimiter is never compared at a trail byte.
      i += platform::GbkCharLength(text, i);
    }
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  // An empty search text would match everywhere, so the text is returned as it is.
  if (from.empty()) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, from.size(), from) == 0) {
      out += to;
      i += from.size();
    } else {
      std::size_t n = platform::GbkCharLength(text, i);
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace app::handin
