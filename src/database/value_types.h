// Values handed out by the typed column readers: date-times, variants and the paging-button
// record.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace db {

// Days since 1899-12-30 00:00:00; the fraction is the time of day.
using DateTime = double;

// 0100-01-01 00:00:00, what a reader delivers for a text that is no date-time.
inline constexpr DateTime EmptyDateTime = -657434.0;

// Each field is 1 when that paging button is to be disabled.
struct PagerStates {
  std::int32_t First = 0;
  std::int32_t Previous = 0;
  std::int32_t Next = 0;
  std::int32_t Last = 0;
};

// A text, a byte set or an integer; a new Variant holds the integer 0.
struct Variant {
  enum class Kind { Integer, Text, Bytes };
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  std::string bytes;  // the text or the byte set

  static Variant FromText(std::string text) {
    Variant v;
    v.kind = Kind::Text;
    v.bytes = std::move(text);
    return v;
  }
};

}  // namespace db
