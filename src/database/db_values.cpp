/*
 * Value helpers: date texts to DateTime serials, the pager rule, and Variant to text.
 * TextToDateTime first turns the GBK text into one number per character, folding full-width ASCII
 * forms to ASCII. A DateReader then walks that list, reading a digit run for each field and
 * skipping at most one separator after it. A separator is an ASCII mark or the matching unit
 * character such as 年. The result counts days from 1899-12-30, with the time of day as the
 * fraction.
 */
#include "database/db_values.h"

#include "platform/core/text.h"

namespace db {
namespace {

// A GBK character as one number: a single byte as it is, a double-byte character as
// lead * 256 + trail. Full-width ASCII forms become their ASCII characters and the
// ideographic space a blank.
std::vector<int> NormalizedCharacters(const std::string& text) {
  std::vector<int> out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = platform::GbkCharLength(text, i);
    const int lead = static_cast<unsigned char>(text[i]);
    if (n == 1) {
      out.push_back(lead);
    } else {
      const int trail = static_cast<unsigned char>(text[i + 1]);
      // Example: lead 0xA3 with trail 0xB1 gives 0xB1 - 0x80 = 0x31, the code of '1'.
      if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
        out.push_back(trail - 0x80);
      else if (lead == 0xA1 && trail == 0xA1)
        out.push_back(' ');
      else
        out.push_back(lead * 256 + trail);
    }
    i += n;
  }
  return out;
}

int CharacterCode(const char* utf8) {
  // A conversion that does not yield exactly two bytes gives -1, which no entry of the character
  // list can equal.
  const std::string g = platform::Gbk(utf8);
  return g.size() == 2 ? static_cast<unsigned char>(g[0]) * 256 + static_cast<unsigned char>(g[1])
                       : -1;
}

class DateReader {
 public:
  explicit DateReader(const std::string& text) : chars_(NormalizedCharacters(text)) {}

  // Stops at the first non-digit, so a field with no digits reads as 0. That is rejected later
  // only for the month and the day.
  int Number(int maxDigits) {
    int value = 0;
    for (int k = 0;
         k < maxDigits && at_ < chars_.size() && chars_[at_] >= '0' && chars_[at_] <= '9'; ++k)
      value = value * 10 + (chars_[at_++] - '0');
    return value;
  }

  // Steps over one separator: one of the ASCII characters in `ascii`, or the GBK
  // character `word`.
  void Separator(const char* ascii, int word) {
    // When the current character is no separator, nothing is consumed. So "20240105" still reads
    // as 2024, 01, 05 through the digit limits alone.
    if (at_ >= chars_.size()) return;
    const int c = chars_[at_];
    if (c == word) {
      ++at_;
      return;
    }
    for (const char* p = ascii; *p; ++p) {
      if (c == *p) {
        ++at_;
        return;
      }
    }
  }

  bool AtEndOr(int word) const { return at_ >= chars_.size() || chars_[at_] == word; }

 private:
  std::vector<int> chars_;
  std::size_t at_ = 0;
};

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must lie in 1..12; TextToDateTime tests the month before it reaches this call.
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 in the proleptic Gregorian calendar.
long long DaysFromCivil(int y, int m, int d) {
  // Example for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 134685 + 92 - 3 + 306 =
  // 135080. The result is 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  const double days =
      static_cast<double>(DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30));
  // Example: 1900-01-01 12:00:00 is 2 days plus 0.5, giving 2.5.
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before 1899-12-30 the day count is negative while the time still counts forward, as
  // in the Windows date values this format comes from.
  return days < 0 ? days - time : days + time;
}

DateTime TextToDateTime(const std::string& text) {
  static const int kYear = CharacterCode("年"), kMonth = CharacterCode("月"),
                   kDay = CharacterCode("日"), kHour = CharacterCode("时"),
                   kMinute = CharacterCode("分"), kSecond = CharacterCode("秒");
  DateReader r(text);
  const int year = r.Number(4);
  r.Separator("-./:", kYear);
  const int month = r.Number(2);
  r.Separator("-./:", kMonth);
  const int day = r.Number(2);
  r.Separator(" -./:", kDay);
  const int hour = r.Number(2);
  r.Separator("-./:", kHour);
  const int minute = r.Number(2);
  r.Separator("-./:", kMinute);
  const int second = r.Number(2);
  // Any leftover character other than the seconds unit rejects the whole text.
  if (!r.AtEndOr(kSecond)) return kEmptyDateTime;
  // Years below 100 are refused, and the day is checked against the month's real length:
  // 2023-02-29 fails, 2024-02-29 passes.
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
    return kEmptyDateTime;
  return MakeDateTime(year, month, day, hour, minute, second);
}

// One page or none sets all four states to 1. Page 1 sets the first two and page == pages the last
// two. A page past the count leaves the states untouched, and any other page, 0 included, gets all
// zeros.
void ApplyPagerRule(int page, int pages, PagerStates& states) {
  if (pages <= 1)
    states = {1, 1, 1, 1};
  else if (page == 1)
    states = {1, 1, 0, 0};
  else if (page == pages)
    states = {0, 0, 1, 1};
  else if (page > pages)
    return;
  else
    states = {0, 0, 0, 0};
}

// A byte set comes back as its bytes unchanged; any other alternative gives the empty text.
std::string VariantText(const Variant& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* bytes = std::get_if<ByteSet>(&value)) return {bytes->begin(), bytes->end()};
  return {};
}

}  // namespace db
