#include "app/text_rules.h"

#include <gtest/gtest.h>

#include "app/sql_text.h"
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
      {"straddling pair, then a blank", G("搞错了啊。甲　乙"), G("搞错了啊。甲乙")},
      {"straddling pair, then a pair that starts a character", "\xB0\xA1\xA1\xA1", "\xB0\xA1"},
      {"tab and breaks stay", "a\tb\r\nc", "a\tb\r\nc"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::RemoveBlanks(c.in), c.out);
    EXPECT_EQ(app::RemoveBlanks(std::string(c.in)), c.out);
  }
  // A text without a blank is handed back as it came, not rebuilt character by character,
  // also when two of its characters meet in the bytes A1 A1.
  for (const std::string& text :
       {G("驾驶人在高速公路上超车时应当怎样做"), G("是不是搞错了啊。第一场、驾驶人在高速公路上")}) {
    std::string moved = text;
    const char* buffer = moved.data();
    const std::string kept = app::RemoveBlanks(std::move(moved));
    EXPECT_EQ(kept, text);
    EXPECT_EQ(kept.data(), buffer);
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

TEST(TextRulesCases, SplitText) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"no delimiter", "abc", {"abc"}},
      {"two pieces", "a|b", {"a", "b"}},
      {"trailing delimiter", "a|b|", {"a", "b"}},
      {"empty pieces kept", "|a||b", {"", "a", "", "b"}},
      {"only delimiter", "|", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::SplitText(c.text, "|"), c.pieces);
  }
}

TEST(TextRulesCases, DelimiterNeverMatchesInsideACharacter) {
  // 0x7C ("|") is a valid second byte of a GBK character.
  const std::string character = "\x81\x7C";
  EXPECT_EQ(app::SplitText(character + "|x", "|"), (std::vector<std::string>{character, "x"}));
  EXPECT_EQ(app::ReplaceAll(character + "|", "|", "</p>"), character + "</p>");
}

TEST(TextRulesCases, ReplaceAll) {
  EXPECT_EQ(app::ReplaceAll("a\r\nb\r\n", "\r\n", ""), "ab");
  EXPECT_EQ(app::ReplaceAll("aaa", "a", "aa"), "aaaaaa");  // the inserted text is not searched
  EXPECT_EQ(app::ReplaceAll("abc", "", "x"), "abc");
}

TEST(TextRulesCases, ContainsText) {
  EXPECT_TRUE(app::ContainsText(G("☆未收藏（点击收藏）"), G("未收藏")));
  EXPECT_FALSE(app::ContainsText(G("★已收藏（点击取消）"), G("未收藏")));
  // "啊。" is B0 A1 A1 A3: no full-width space (A1 A1) inside it.
  EXPECT_FALSE(app::ContainsText(G("啊。"), G("　")));
}

TEST(TextRulesCases, IntegerValue) {
  struct Case {
    std::string text;
    int value;
  };
  const std::vector<Case> cases = {
      {"101", 101},
      {"  42x", 42},
      {"-7", -7},
      {"+3", 3},
      {"", 0},
      {"abc", 0},
      {G("１０１"), 101},
      {G("　－１２"), -12},
      {G("12三"), 12},
      {"99999999999", 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing_support::U(c.text));
    EXPECT_EQ(app::TextToInteger(c.text), c.value);
  }
}

TEST(TextRulesCases, QuoteSqlText) {
  EXPECT_EQ(app::QuoteSqlText("12"), "12");
  EXPECT_EQ(app::QuoteSqlText("1') OR ('1'='1"), "1'') OR (''1''=''1");
}

TEST(TextRulesCases, SqlIdValue) {
  struct Case {
    const char* id;
    const char* value;
  } cases[] = {
      {"7", "7"},
      {"-3", "-3"},
      {"0", "0"},
      {"9223372036854775807", "9223372036854775807"},
      {"9223372036854775808", "'9223372036854775808'"},  // beyond 64 bits
      {"1x", "'1x'"},
      {"a'b", "'a''b'"},
      {"007", "'007'"},
      {" 7", "' 7'"},
      {"7 ", "'7 '"},
      {"+7", "'+7'"},
      {"-0", "'-0'"},
      {"", "''"},
      {"1) OR (1=1", "'1) OR (1=1'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(app::SqlIdValue(c.id), c.value);
  }
}

}  // namespace
