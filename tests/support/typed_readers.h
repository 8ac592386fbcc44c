// Tables of typed column readers for the cursors: which reader, which column, what it
// answers and the value it leaves in the caller's variable.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "database/db_values.h"

namespace testing_support {

// A date-time a reader leaves, compared within four units in the last place (the expected
// one is computed another way than the reader parses it).
struct DateTimeValue {
  db::DateTime value = 0;
  bool operator==(const DateTimeValue&) const = default;
};
inline void PrintTo(const DateTimeValue& when, std::ostream* out) {
  *out << "date-time " << when.value;
}

// The value in a reader's variable; its type picks the variable's type (DateTimeValue a
// DateTime, which is a double as well).
using ReadValue =
    std::variant<std::int32_t, std::int64_t, float, double, bool, db::ByteSet, DateTimeValue>;

// A typed reader of `Cursor`, `bool Read…(const std::string& column, T& value, extra…)`,
// made callable with its variable in a ReadValue.
template <class Cursor>
class TypedReader {
 public:
  template <class T, class... Extra>
  TypedReader(bool (Cursor::*read)(const std::string&, T&, Extra...), Extra... extra)
      : read_([read, extra...](Cursor& cursor, const std::string& column, ReadValue& value) {
          return Through<T>(value, [&](T& v) { return (cursor.*read)(column, v, extra...); });
        }) {}
  template <class T, class... Extra>
  TypedReader(bool (Cursor::*read)(const std::string&, T&, Extra...) const, Extra... extra)
      : read_([read, extra...](Cursor& cursor, const std::string& column, ReadValue& value) {
          return Through<T>(value, [&](T& v) { return (cursor.*read)(column, v, extra...); });
        }) {}

  bool operator()(Cursor& cursor, const std::string& column, ReadValue& value) const {
    return read_(cursor, column, value);
  }

 private:
  // Reads straight into the variable `value` holds, which must be a T (or a DateTimeValue
  // when T is DateTime).
  template <class T, class Read>
  static bool Through(ReadValue& value, Read read) {
    if constexpr (std::is_same_v<T, db::DateTime>) {
      if (auto* when = std::get_if<DateTimeValue>(&value)) return read(when->value);
    }
    T* slot = std::get_if<T>(&value);
    if (!slot) {
      ADD_FAILURE() << "the case's value is not of the reader's type";
      return false;
    }
    return read(*slot);
  }

  std::function<bool(Cursor&, const std::string&, ReadValue&)> read_;
};

template <class Cursor>
struct ReadCase {
  const char* name;  // the reader's name, shown when the case fails
  TypedReader<Cursor> read;
  std::string column;
  ReadValue value;  // what the reader leaves in its variable
  bool answer = true;
};

// A value of the same type as `value` and unlike it, for a variable to start at.
inline ReadValue OtherValue(const ReadValue& value) {
  return std::visit(
      [](const auto& v) -> ReadValue {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          return !v;
        } else if constexpr (std::is_same_v<T, db::ByteSet>) {
          return v == db::ByteSet{7} ? db::ByteSet{8} : db::ByteSet{7};
        } else if constexpr (std::is_same_v<T, DateTimeValue>) {
          return DateTimeValue{v.value == 7 ? 8.0 : 7.0};
        } else {
          return v == T(7) ? T(8) : T(7);
        }
      },
      value);
}

inline void ExpectSameValue(const ReadValue& actual, const ReadValue& expected) {
  const auto* when = std::get_if<DateTimeValue>(&expected);
  const auto* read = std::get_if<DateTimeValue>(&actual);
  if (when && read) {
    EXPECT_DOUBLE_EQ(read->value, when->value);
  } else {
    EXPECT_EQ(actual, expected);
  }
}

// Each reader reads its column into a variable that starts at another value: it must give
// the case's answer and leave the case's value.
template <class Cursor>
void ExpectReads(Cursor& cursor, const std::vector<ReadCase<std::type_identity_t<Cursor>>>& cases) {
  for (const ReadCase<Cursor>& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "(\"" + c.column + "\")");
    ReadValue value = OtherValue(c.value);
    EXPECT_EQ(c.read(cursor, c.column, value), c.answer);
    ExpectSameValue(value, c.value);
  }
}

// Each reader must answer false and leave its variable as it was, at a value other than the
// one the case's reader gives.
template <class Cursor>
void ExpectReadsLeaveTheVariable(Cursor& cursor,
                                 const std::vector<ReadCase<std::type_identity_t<Cursor>>>& cases) {
  for (const ReadCase<Cursor>& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "(\"" + c.column + "\")");
    const ReadValue start = OtherValue(c.value);
    ReadValue value = start;
    EXPECT_FALSE(c.read(cursor, c.column, value));
    ExpectSameValue(value, start);
  }
}

}  // namespace testing_support
