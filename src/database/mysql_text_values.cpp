#include "database/mysql_text_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/core/text.h"

namespace db {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an optional sign and decimal digits after leading white space, saturating at the
// bounds of Int.
template <typename Int>
Int ReadInteger(const std::string& gbk) {
  const std::string s = FoldFullWidth(gbk);
  std::size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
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

std::int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads a run of up to `maxDigits` decimal digits at `i`; no digit gives 0.
int ReadNumber(std::string_view s, std::size_t& i, int maxDigits) {
  int value = 0;
  for (int n = 0; n < maxDigits && i < s.size() && IsDigit(s[i]); ++n, ++i) {
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

// Skips one optional separator: one of the ASCII characters `ascii`, or the GBK word `word`.
void SkipSeparator(std::string_view s, std::size_t& i, std::string_view ascii,
                   std::string_view word) {
  if (i < s.size() && ascii.find(s[i]) != std::string_view::npos) {
    ++i;
  } else if (s.substr(i).starts_with(word)) {
    i += word.size();
  }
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
  std::size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // from_chars ignores the locale, unlike atof under a program that set one.
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(s.data() + i, s.data() + s.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    value = std::numeric_limits<double>::infinity();
  } else if (error != std::errc()) {
    value = 0.0;
  }
  (void)end;
  return negative ? -value : value;
}

std::int32_t TextToInt(const std::string& gbk) { return ReadInteger<std::int32_t>(gbk); }

std::int64_t TextToInt64(const std::string& gbk) { return ReadInteger<std::int64_t>(gbk); }

DateTime DateOf(int year, int month, int day) {
  return static_cast<double>(DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30));
}

DateTime TextToDateTime(const std::string& gbk) {
  const std::string folded = FoldFullWidth(gbk);
  const std::string_view s = folded;
  std::size_t i = 0;
  const int year = ReadNumber(s, i, 4);
  SkipSeparator(s, i, "-./:", platform::Gbk("年"));
  const int month = ReadNumber(s, i, 2);
  SkipSeparator(s, i, "-./:", platform::Gbk("月"));
  const int day = ReadNumber(s, i, 2);
  SkipSeparator(s, i, " -./:", platform::Gbk("日"));
  const int hour = ReadNumber(s, i, 2);
  SkipSeparator(s, i, "-./:", platform::Gbk("时"));
  const int minute = ReadNumber(s, i, 2);
  SkipSeparator(s, i, "-./:", platform::Gbk("分"));
  const int second = ReadNumber(s, i, 2);
  if (i != s.size() && !s.substr(i).starts_with(platform::Gbk("秒"))) return EmptyDateTime;
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59) {
    return EmptyDateTime;
  }
  const double days = DateOf(year, month, day);
  const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
  // Before 1899-12-30 the day count is negative and the time of day still adds to its size.
  return days < 0 ? days - time : days + time;
}

}  // namespace db
