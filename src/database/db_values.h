// Values the column readers hand out: byte sets, variants, date-times, text tables and the
// states of four paging buttons.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace db {

// A length-counted run of bytes, such as a blob column's value.
using ByteSet = std::vector<std::uint8_t>;

// A GBK text, a byte set, or the integer 0 that every new Variant holds.
using Variant = std::variant<std::int32_t, std::string, ByteSet>;

// Days since 1899-12-30 00:00:00; the fraction is the time of day.
using DateTime = double;

// 0100-01-01 00:00:00, given for every text that is not a valid date and time.
inline constexpr DateTime kEmptyDateTime = -657434.0;

// Rows of texts; row 0 of a query's table holds the column names.
using TextTable = std::vector<std::vector<std::string>>;

// 1 disables the paging button, 0 enables it.
struct PagerStates {
  std::int32_t First = 0;
  std::int32_t Previous = 0;
  std::int32_t Next = 0;
  std::int32_t Last = 0;
};

// Reads "2020-01-15 12:30:10", "2020/1/15", "20200115", "2020年1月15日12时30分10秒" and the
// like (GBK; full-width digits and separators count as their ASCII forms).
DateTime TextToDateTime(const std::string& text);

// The date and time as a DateTime; no check of the ranges.
DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second);

// Which paging buttons to disable for `page` of `pages`. A page past the last leaves
// `states` as it was.
void ApplyPagerRule(int page, int pages, PagerStates& states);

// The text a Variant holds (its bytes for a byte set, "" for the integer).
std::string VariantText(const Variant& value);

}  // namespace db
