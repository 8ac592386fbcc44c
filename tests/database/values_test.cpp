/*
 * Covers value helpers that need no database. It checks which text forms TextToDateTime accepts or
 * refuses, the day numbering that MakeDateTime and TextToDateTime share, the button states
 * SqliteRecordset::PagerStates sets for a page and page count, and the default and text form of
 * db::Variant.
 */
#include <gtest/gtest.h>

#include "database/db_values.h"
#include "database/sqlite_recordset.h"
#include "support/test_support.h"

using testing_support::G;

namespace {

TEST(TextToDateTime, ReadsDatesAndTimesAndRefusesTheRest) {
  const db::DateTime jan15 = db::MakeDateTime(2020, 1, 15, 0, 0, 0);
  const db::DateTime jan15At = db::MakeDateTime(2020, 1, 15, 12, 30, 10);
  struct Case {
    const char* name;
    std::string text;
    db::DateTime expected;
  };
  // Accepted forms put year, month and day first, in that order, with an optional time. Separators
  // may be dashes, slashes, dots, colons, date words, full-width forms, or none at all. Any
  // impossible calendar value, a leading blank, a T, a fraction or a doubled separator gives
  // kEmptyDateTime. For example, 2024-02-29 is 1461 days after 2020-01-15 (43845) plus 45 more,
  // which is 45351.
  const Case cases[] = {
      {"dashes and colons", "2020-01-15 12:30:10", jan15At},
      {"slashes", "2020/1/15", jan15},
      {"dots", "2020.01.15", jan15},
      {"colons as date separators", "2020:01:15", jan15},
      {"eight digits", "20200115", jan15},
      {"digits with time digits", "20200115123010", jan15At},
      {"date words", G("2020年1月15日12时30分10秒"), jan15At},
      {"date words without time", G("2020年1月15日"), jan15},
      {"text after the seconds word", G("2020年1月15日12时30分10秒钟"), jan15At},
      {"dots in the time", "2020-01-15 12.30.10", jan15At},
      {"short fields", "2020-1-5 8:5:3", db::MakeDateTime(2020, 1, 5, 8, 5, 3)},
      {"full-width digits", G("２０２０－０１－１５"), jan15},
      {"full-width separators and space", G("２０２０／１／１５　１２：３０：１０"), jan15At},
      {"leap day", G("2024年2月29日"), 45351.0},
      {"leap day of a 400th year", "2000-02-29", db::MakeDateTime(2000, 2, 29, 0, 0, 0)},
      {"last moment of a day", "2020-12-31 23:59:59", db::MakeDateTime(2020, 12, 31, 23, 59, 59)},
      {"trailing blank", "2020-01-15 ", jan15},
      {"year only", "2020", db::kEmptyDateTime},
      {"empty", "", db::kEmptyDateTime},
      {"30 February", "2020-02-30", db::kEmptyDateTime},
      {"29 February of a common year", "2019-02-29", db::kEmptyDateTime},
      {"29 February of 1900", "1900-02-29", db::kEmptyDateTime},
      {"month 13", "2020-13-01", db::kEmptyDateTime},
      {"day 0", "2020-01-00", db::kEmptyDateTime},
      {"31 April", "2020-04-31", db::kEmptyDateTime},
      {"hour 24", "2020-01-15 24:00:00", db::kEmptyDateTime},
      {"minute 60", "2020-01-15 12:60:00", db::kEmptyDateTime},
      {"second 60", "2020-01-15 12:30:60", db::kEmptyDateTime},
      {"day first", "15.01.2020", db::kEmptyDateTime},
      {"ISO T", "2020-01-15T12:30:10", db::kEmptyDateTime},
      {"fraction of a second", "2020-01-15 12:30:10.5", db::kEmptyDateTime},
      {"leading blank", " 2020-01-15", db::kEmptyDateTime},
      {"year 99", "0099-01-01", db::kEmptyDateTime},
      {"blank between year and month", "2020 01 15", db::kEmptyDateTime},
      {"two separators", "2020--01-15", db::kEmptyDateTime},
  };
  // EXPECT_DOUBLE_EQ allows the tiny rounding that the time fraction brings.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(db::TextToDateTime(c.text), c.expected);
  }
}

TEST(TextToDateTime, DayCountsFromTheEndOf1899) {
  // Day 0 is 1899-12-30 and the fraction is the time of day, so 1900-01-01 06:00 is 2 + 0.25.
  EXPECT_DOUBLE_EQ(db::MakeDateTime(1899, 12, 30, 0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(db::MakeDateTime(1900, 1, 1, 6, 0, 0), 2.25);
  EXPECT_DOUBLE_EQ(db::TextToDateTime("2020-01-15 12:00:00"), 43845.5);
  EXPECT_DOUBLE_EQ(db::TextToDateTime("0100-01-01"), db::kEmptyDateTime);
  // Before day 0 the time still moves away from zero: one day earlier is -1, and 6:00 makes it
  // -1.25.
  EXPECT_DOUBLE_EQ(db::TextToDateTime("1899-12-29 06:00:00"), -1.25);
}

TEST(PagerStates, DisablesTheButtonsThatLeadNowhere) {
  struct Case {
    int page, pages;
    db::PagerStates expected;
  };
  const db::PagerStates before{7, 7, 7, 7};
  // A 1 disables a button. Page 1 of 5 disables First and Previous, and 5 of 5 disables Next and
  // Last. One page or fewer disables all four, a page of 0 or below enables all, and a page past
  // the count leaves the states as they were.
  const Case cases[] = {
      {1, 1, {1, 1, 1, 1}}, {1, 0, {1, 1, 1, 1}},  {3, -2, {1, 1, 1, 1}},
      {1, 5, {1, 1, 0, 0}}, {5, 5, {0, 0, 1, 1}},  {3, 5, {0, 0, 0, 0}},
      {0, 5, {0, 0, 0, 0}}, {-1, 5, {0, 0, 0, 0}}, {6, 5, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " of " + std::to_string(c.pages));
    db::PagerStates states = before;
    db::SqliteRecordset::PagerStates(c.page, c.pages, states);
    EXPECT_EQ(states.First, c.expected.First);
    EXPECT_EQ(states.Previous, c.expected.Previous);
    EXPECT_EQ(states.Next, c.expected.Next);
    EXPECT_EQ(states.Last, c.expected.Last);
  }
}

// A default Variant is the int32 zero, yet its text is empty. A ByteSet keeps an embedded zero
// byte in its text.
TEST(Variant, StartsAsTheIntegerZero) {
  db::Variant v;
  ASSERT_TRUE(std::holds_alternative<std::int32_t>(v));
  EXPECT_EQ(std::get<std::int32_t>(v), 0);
  EXPECT_EQ(db::VariantText(v), "");
  EXPECT_EQ(db::VariantText(db::Variant(db::ByteSet{'a', 0, 'b'})), std::string("a\0b", 3));
}

}  // namespace
