#include "database/mysql_text_values.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <limits>

namespace db {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Steps over leading white space and an optional sign; the index of what follows.
std::size_t SkipSpaceAndSign(const std::string& s, bool& negative) {
  std::size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  return i;
}

// Reads an optional sign and decimal digits after leading white space, saturating at the
// bounds of Int.
template <typename Int>
Int ReadInteger(const std::string& gbk) {
  const std::string s = FoldFullWidth(gbk);
  bool negative = false;
  std::size_t i = SkipSpaceAndSign(s, negative);
  constexpr Int kMax = std::numeric_limits<Int>::max();
  constexpr Int kMin = std::numeric_limits<Int>::min();
  Int value = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    const int d = s[i] - '0';
    if (!negative) {
      if (value > (kMax - d) / 10) return kMax;
      value = static_cast<Int>(value * 10 + d);
    } else {
      if (value < (kMin + d) / 10) return kMin;
      value = static_cast<Int>(value * 10 - d);
    }
  }
  return value;
}

}  // namespace

std::string FoldFullWidth(const std::string& gbk) {
  std::string out;
  out.reserve(gbk.size());
  for (std::size_t i = 0; i < gbk.size();) {
    const auto lead = static_cast<unsigned char>(gbk[i]);
    if (lead >= 0x81 && lead <= 0xFE && i + 1 < gbk.size()) {
      const auto trail = static_cast<unsigned char>(gbk[i + 1]);
      if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
        out += static_cast<char>(trail - 0x80);
      } else if (lead == 0xA1 && trail == 0xA1) {
        out += ' ';
      } else {
        out.append(gbk, i, 2);
      }
      i += 2;
    } else {
      out += gbk[i++];
    }
  }
  return out;
}

double TextToDouble(const std::string& gbk) {
  const std::string s = FoldFullWidth(gbk);
  bool negative = false;
  std::size_t i = SkipSpaceAndSign(s, negative);
  // from_chars ignores the locale, unlike atof under a program that set one.
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(s.data() + i, s.data() + s.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: atof gives infinity for the one and zero (or the
    // nearest tiny value) for the other. The span holds only digits, point and exponent, read
    // here in the C locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string span(s.data() + i, end);
    value = c ? strtod_l(span.c_str(), nullptr, c) : std::numeric_limits<double>::infinity();
  } else if (error != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

std::int32_t TextToInt(const std::string& gbk) { return ReadInteger<std::int32_t>(gbk); }

std::int64_t TextToInt64(const std::string& gbk) { return ReadInteger<std::int64_t>(gbk); }

}  // namespace db
