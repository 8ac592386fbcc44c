/*
 * Tests the practice text helpers on GBK-encoded text. Splitting, replacing and searching must
 * match only on whole characters, never on the trail byte of a double-byte character. Integers are
 * read from half- or full-width digits. Text put into SQL has its quotes doubled.
 */
#include "app/practice_text_rules.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using namespace app::practice_text;
using testing_support::G;

TEST(PracticeTextRules, SplitText) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> pieces;
  };
  // Leading and inner empty pieces are kept, but one trailing delimiter adds no empty last piece,
  // so "|" alone gives one empty piece.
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
    EXPECT_EQ(SplitText(c.text, "|"), c.pieces);
  }
}

TEST(PracticeTextRules, DelimiterNeverMatchesInsideACharacter) {
  // 0x7C ("|") is a valid second byte of a GBK character.
  const std::string character = "\x81\x7C";
  // The lead byte 0x81 takes the 0x7C after it as part of its character, so only the second "|"
  // splits.
  EXPECT_EQ(SplitText(character + "|x", "|"), (std::vector<std::string>{character, "x"}));
  EXPECT_EQ(ReplaceAll(character + "|", "|", "</p>"), character + "</p>");
}

TEST(PracticeTextRules, ReplaceAll) {
  EXPECT_EQ(ReplaceAll("a\r\nb\r\n", "\r\n", ""), "ab");
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");  // the inserted text is not searched
  // An empty pattern leaves the text as it is instead of matching everywhere.
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(PracticeTextRules, ContainsText) {
  EXPECT_TRUE(ContainsText(G("☆未收藏（点击收藏）"), G("未收藏")));
  EXPECT_FALSE(ContainsText(G("★已收藏（点击取消）"), G("未收藏")));
  // "啊。" is B0 A1 A1 A3: no full-width space (A1 A1) inside it.
  EXPECT_FALSE(ContainsText(G("啊。"), G("　")));
}

TEST(PracticeTextRules, IntegerValue) {
  struct Case {
    std::string text;
    std::int32_t value;
  };
  // Leading half- and full-width blanks are skipped, and reading stops at the first non-digit.
  // "abc" and "" give 0, and a value beyond 32 bits is clamped to 2147483647.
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
    EXPECT_EQ(IntegerValue(c.text), c.value);
  }
}

TEST(PracticeTextRules, QuoteSqlText) {
  EXPECT_EQ(QuoteSqlText("12"), "12");
  // Every single quote is doubled and no enclosing quotes are added.
  EXPECT_EQ(QuoteSqlText("1') OR ('1'='1"), "1'') OR (''1''=''1");
}

}  // namespace
