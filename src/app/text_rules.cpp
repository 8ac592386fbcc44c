#include "app/text_rules.h"

#include <cstdint>
#include <limits>

#include "platform/core/text.h"

namespace app {
namespace {

bool IsFullWidthSpace(const std::string& s, std::size_t i) {
  return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0xA1 &&
         static_cast<unsigned char>(s[i + 1]) == 0xA1;
}

// The half-width form of the character at s[i] when it is a full-width digit, sign or
// space of code page 936 (A3 B0..A3 B9, A3 AB, A3 AD, A1 A1); 0 otherwise.
char HalfWidthOf(const std::string& s, std::size_t i) {
  if (i + 1 >= s.size()) return 0;
  const auto lead = static_cast<unsigned char>(s[i]);
  const auto trail = static_cast<unsigned char>(s[i + 1]);
  if (lead == 0xA1 && trail == 0xA1) return ' ';
  if (lead != 0xA3) return 0;
  if (trail >= 0xB0 && trail <= 0xB9) return static_cast<char>('0' + (trail - 0xB0));
  if (trail == 0xAB) return '+';
  if (trail == 0xAD) return '-';
  return 0;
}

}  // namespace

namespace {

// False when the text holds no blank to remove. A space byte is looked at as it is found; the
// bytes A1 A1 only where they start a character, as in "啊。" (B0 A1 A1 A3) they do not: the
// characters are walked from the last one reached, up to each pair found, so the text is
// walked at most once and only as far as its last pair.
bool MayHoldBlank(const std::string& text) {
  if (text.find(' ') != std::string::npos) return true;
  std::size_t at = 0;  // where a character starts
  for (std::size_t pair = text.find("\xA1\xA1"); pair != std::string::npos;
       pair = text.find("\xA1\xA1", pair + 1)) {
    while (at < pair) at += platform::GbkCharLength(text, at);
    if (at == pair) return true;
  }
  return false;
}

}  // namespace

std::string RemoveBlanks(std::string&& text) {
  if (!MayHoldBlank(text)) return std::move(text);
  return RemoveBlanks(static_cast<const std::string&>(text));
}

std::string RemoveBlanks(const std::string& text) {
  if (!MayHoldBlank(text)) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = platform::GbkCharLength(text, i);
    if (!(n == 1 && text[i] == ' ') && !(n == 2 && IsFullWidthSpace(text, i)))
      out.append(text, i, n);
    i += n;
  }
  return out;
}

std::string TrimBlanks(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last character that is not a blank
  bool seen = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = platform::GbkCharLength(text, i);
    const bool blank = (n == 1 && text[i] == ' ') || (n == 2 && IsFullWidthSpace(text, i));
    if (!blank) {
      if (!seen) begin = i;
      seen = true;
      end = i + n;
    }
    i += n;
  }
  return seen ? text.substr(begin, end - begin) : std::string();
}

int TextToInteger(const std::string& text) {
  // The text with its full-width characters folded, character by character.
  std::string s;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = platform::GbkCharLength(text, i);
    const char half = n == 2 ? HalfWidthOf(text, i) : 0;
    if (half) {
      s += half;
    } else {
      // Any other double-byte character ends a number; keep it as a non-digit marker.
      s += n == 2 ? '\x01' : text[i];
    }
    i += n;
  }
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n' ||
                          s[i] == '\v' || s[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::int64_t value = 0;
  const std::int64_t limit = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    if (value > limit) value = limit;
  }
  if (negative) return static_cast<int>(-value);
  return static_cast<int>(value >= limit ? limit - 1 : value);
}

std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (delimiter.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, delimiter.size(), delimiter) == 0) {
      pieces.push_back(text.substr(start, i - start));
      i += delimiter.size();
      start = i;
    } else {
      i += platform::GbkCharLength(text, i);
    }
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty() || text.find(from[0]) == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;  // text before this is in out already
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == from[0] && text.compare(i, from.size(), from) == 0) {
      out.append(text, copied, i - copied);
      out += to;
      i += from.size();
      copied = i;
    } else {
      i += platform::GbkCharLength(text, i);
    }
  }
  out.append(text, copied, std::string::npos);
  return out;
}

bool ContainsText(const std::string& text, const std::string& part) {
  if (part.empty()) return false;
  for (std::size_t i = 0; i + part.size() <= text.size(); i += platform::GbkCharLength(text, i))
    if (text.compare(i, part.size(), part) == 0) return true;
  return false;
}

}  // namespace app
