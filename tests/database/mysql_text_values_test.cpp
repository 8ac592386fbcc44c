#include <gtest/gtest.h>

#include "database/mysql_recordset.h"
#include "database/mysql_text_values.h"
#include "support/test_support.h"

using testing_support::G;

namespace {

double Moment(int y, int mo, int d, int h, int mi, int s) {
  return db::DateOf(y, mo, d) + (h * 3600 + mi * 60 + s) / 86400.0;
}

TEST(MysqlTextValues, DateTimes) {
  EXPECT_EQ(db::DateOf(1899, 12, 30), 0.0);
  EXPECT_EQ(db::DateOf(100, 1, 1), db::EmptyDateTime);
  struct Case {
    std::string text;
    double expected;
  };
  const Case cases[] = {
      {"2020-01-15 12:30:10", Moment(2020, 1, 15, 12, 30, 10)},
      {"2020/1/15", Moment(2020, 1, 15, 0, 0, 0)},
      {"20200115", Moment(2020, 1, 15, 0, 0, 0)},
      {G("2020年1月15日12时30分10秒"), Moment(2020, 1, 15, 12, 30, 10)},
      {G("２０２０－０１－１５"), Moment(2020, 1, 15, 0, 0, 0)},
      {"2020-1-5 8:5:3", Moment(2020, 1, 5, 8, 5, 3)},
      {"2020-02-29", Moment(2020, 2, 29, 0, 0, 0)},
      {"2000-02-29", Moment(2000, 2, 29, 0, 0, 0)},
      {"2020", db::EmptyDateTime},
      {"2020-02-30", db::EmptyDateTime},
      {"1900-02-29", db::EmptyDateTime},
      {"15.01.2020", db::EmptyDateTime},
      {"2020-01-15T12:30:10", db::EmptyDateTime},
      {"2020-01-15 12:30:10.5", db::EmptyDateTime},
      {" 2020-01-15", db::EmptyDateTime},
      {"2020-01-15 24:00:00", db::EmptyDateTime},
      {"", db::EmptyDateTime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing_support::U(c.text));
    EXPECT_DOUBLE_EQ(db::TextToDateTime(c.text), c.expected);
  }
  // Before 1899-12-30 the time of day still lies inside its own date.
  EXPECT_DOUBLE_EQ(db::TextToDateTime("1899-12-29 06:00:00"), -1.25);
}

TEST(MysqlTextValues, Numbers) {
  struct Case {
    std::string text;
    std::int32_t i;
    std::int64_t i64;
    double d;
  };
  const Case cases[] = {
      {"12abc", 12, 12, 12.0},
      {"abc", 0, 0, 0.0},
      {G("１２"), 12, 12, 12.0},
      {G("　－７"), -7, -7, -7.0},
      {" \t+3.75e2", 3, 3, 375.0},
      {"-0.5", 0, 0, -0.5},
      {"", 0, 0, 0.0},
      {"99999999999", INT32_MAX, 99999999999LL, 99999999999.0},
      {"-99999999999999999999", INT32_MIN, INT64_MIN, -99999999999999999999.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing_support::U(c.text));
    EXPECT_EQ(db::TextToInt(c.text), c.i);
    EXPECT_EQ(db::TextToInt64(c.text), c.i64);
    EXPECT_DOUBLE_EQ(db::TextToDouble(c.text), c.d);
  }
}

TEST(MysqlTextValues, PagerStates) {
  struct Case {
    int page, pages;
    db::PagerStates expected;
  };
  const Case cases[] = {{1, 1, {1, 1, 1, 1}}, {1, 0, {1, 1, 1, 1}}, {1, 5, {1, 1, 0, 0}},
                        {5, 5, {0, 0, 1, 1}}, {3, 5, {0, 0, 0, 0}}, {0, 5, {0, 0, 0, 0}},
                        {6, 5, {7, 7, 7, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " of " + std::to_string(c.pages));
    db::PagerStates s{7, 7, 7, 7};
    db::MysqlRecordset::PagerStates(c.page, c.pages, s);
    EXPECT_EQ(s.First, c.expected.First);
    EXPECT_EQ(s.Previous, c.expected.Previous);
    EXPECT_EQ(s.Next, c.expected.Next);
    EXPECT_EQ(s.Last, c.expected.Last);
  }
}

}  // namespace
