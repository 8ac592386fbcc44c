#include "app/text_rules.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using testing_support::G;

TEST(TextRules, RemoveBlanksStepsOverWholeCharacters) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  const Case cases[] = {
      {"half-width", "A B  C", "ABC"},
      {"full-width", G("甲　乙"), G("甲乙")},
      // B0 A1 A1 A3: the middle bytes belong to two characters and are no blank.
      {"straddling pair", G("是不是搞错了啊。"), G("是不是搞错了啊。")},
      {"straddling pair 2", G("第一场、"), G("第一场、")},
      {"tab and breaks stay", "a\tb\r\nc", "a\tb\r\nc"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::RemoveBlanks(c.in), c.out);
  }
  EXPECT_EQ(app::TrimBlanks(G("　 甲 乙　 ")), G("甲 乙"));
  EXPECT_EQ(app::TrimBlanks(G(" 　")), "");
}

TEST(TextRules, TextToInteger) {
  struct Case {
    std::string in;
    int out;
  };
  const Case cases[] = {
      {"100", 100},
      {"  42abc", 42},
      {"-7", -7},
      {"+8", 8},
      {"abc", 0},
      {"", 0},
      {G("１００"), 100},
      {G("　５０"), 50},
      {G("－３"), -3},
      {"50abc", 50},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
      {G("１２题"), 12},
      {"1;DELETE FROM KS_SJTK", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing_support::U(c.in));
    EXPECT_EQ(app::TextToInteger(c.in), c.out);
  }
}

TEST(TextRules, SplitAndReplace) {
  using V = std::vector<std::string>;
  EXPECT_EQ(app::SplitText("a|b|c", "|"), (V{"a", "b", "c"}));
  EXPECT_EQ(app::SplitText("a||b|", "|"), (V{"a", "", "b"}));
  EXPECT_EQ(app::SplitText("|", "|"), (V{""}));
  EXPECT_EQ(app::SplitText("", "|"), V{});
  // A "|" (7C) is never the trail byte of a double-byte character here, but a
  // delimiter search must still start on character boundaries.
  EXPECT_EQ(app::SplitText(G("甲|乙"), "|"), (V{G("甲"), G("乙")}));
  EXPECT_EQ(app::ReplaceAll("a\r\nb\r\n", "\r\n", ""), "ab");
  EXPECT_EQ(app::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(app::ReplaceAll(G("啊。"), G("　"), ""), G("啊。"));
}

}  // namespace
