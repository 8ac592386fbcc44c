/*
 * Checks that TextToInt, TextToInt64 and TextToDouble read the same texts by their own limits, and
 * that MysqlRecordset::PagerStates fills the four pager flags from a position and a count.
 */
#include "database/mysql_text_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "database/mysql_recordset.h"
#include "support/test_support.h"

using testing_support::G;

namespace {

TEST(MysqlTextValues, Numbers) {
  struct Case {
    std::string text;
    std::int32_t i;
    std::int64_t i64;
    double d;
  };
  // The 32-bit reader clamps where the 64-bit one still fits. Only the double reads an exponent,
  // so "1e999" gives 1 but HUGE_VAL, and "-0.5" gives 0 but -0.5.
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
      {"1e999", 1, 1, HUGE_VAL},
      {"-1e-999x", -1, -1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing_support::U(c.text));
    EXPECT_EQ(db::TextToInt(c.text), c.i);
    EXPECT_EQ(db::TextToInt64(c.text), c.i64);
    EXPECT_DOUBLE_EQ(db::TextToDouble(c.text), c.d);
  }
}

TEST(MysqlTextValues, PagerStatesFollowTheSharedRule) {
  db::PagerStates s{7, 7, 7, 7};
  // Position 1 of 5 gives First and Previous 1, Next and Last 0; position 6 of 5 leaves the states
  // as they were.
  db::MysqlRecordset::PagerStates(1, 5, s);
  EXPECT_EQ((std::vector<int>{s.First, s.Previous, s.Next, s.Last}),
            (std::vector<int>{1, 1, 0, 0}));
  db::PagerStates kept{7, 7, 7, 7};
  db::MysqlRecordset::PagerStates(6, 5, kept);
  EXPECT_EQ(kept.First, 7);
}

}  // namespace
