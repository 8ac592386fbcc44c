/*
 * Tests db::RegexMatcher and the helpers beside it (ExtractBetween, EscapeRegexDelimiter,
 * ReplaceBatch and the UTF-16 converters) on GBK text. Expected texts are written in UTF-8 and
 * passed through G before any comparison. Positions are byte offsets into the subject handed to
 * Execute, so each double-byte character moves later positions on by two. Matches and groups are
 * numbered from 1, and an index outside the results gives the empty text with position -2.
 */
#include "database/regex_matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

using testing_support::G;

namespace {

// One expected match: its text, and the byte offset where it starts in the subject.
struct Found {
  std::string text;  // UTF-8
  int position;
};

struct MatchCase {
  const char* name;
  std::string pattern;  // UTF-8
  std::string subject;  // UTF-8
  bool caseSensitive;
  bool multiline;
  bool global;
  std::vector<Found> expected;
};

// Worked positions: in "说中文abc中文" the first 中 starts at byte 2, the second at 2+2+2+3 = 9. In
// "a\r\nb\nb" the multiline ^b matches at 3 and 5. The empty matches of x* over "a中" fall at 0, 1
// and 3, never at 2 inside the double-byte character. With a*, "baa" gives an empty match at 0,
// "aa" at 1 and an empty match at the end, 3.
TEST(RegexMatcherTest, MatchesAndTheirGbkPositions) {
  const std::vector<MatchCase> cases = {
      {"chinese", "中(文)", "说中文abc中文", false, true, true, {{"中文", 2}, {"中文", 9}}},
      {"after a double-byte character", "abc", "中abc", false, true, true, {{"abc", 2}}},
      {"letters without case", "ABC", "xxabc", false, true, true, {{"abc", 2}}},
      {"letters with case", "ABC", "xxabc", true, true, true, {}},
      {"greek without case", "α", "Α", false, true, true, {{"Α", 0}}},
      {"multiline start", "^b", "a\r\nb\nb", false, true, true, {{"b", 3}, {"b", 5}}},
      {"single-line start", "^b", "a\r\nb\nb", false, false, true, {}},
      {"multiline end on CR LF", "a$", "a\r\nba", false, true, true, {{"a", 0}, {"a", 4}}},
      {"single-line end only at the very end", "a$", "a\r\nba\n", false, false, true, {}},
      {"dot skips line breaks", "a.b", "a\nb a\rb axb", false, true, true, {{"axb", 8}}},
      {"lazy run over line breaks",
       "<([\\s\\S]*?)>",
       "<a\r\nb><c>",
       false,
       true,
       true,
       {{"<a\r\nb>", 0}, {"<c>", 6}}},
      {"first match only", "a", "aXa", false, true, false, {{"a", 0}}},
      {"empty matches step on", "x*", "a中", false, true, true, {{"", 0}, {"", 1}, {"", 3}}},
      {"empty match after a match", "a*", "baa", false, true, true, {{"", 0}, {"aa", 1}, {"", 3}}},
      {"no match", "zz", "abc", false, true, true, {}},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    db::RegexMatcher m;
    ASSERT_TRUE(m.Execute(G(c.pattern), G(c.subject), c.caseSensitive, c.multiline, c.global));
    ASSERT_EQ(m.MatchCount(), static_cast<int>(c.expected.size()));
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      // Preset to -99 so the test can see that MatchText wrote the position.
      int position = -99;
      EXPECT_EQ(m.MatchText(static_cast<int>(i + 1), &position), G(c.expected[i].text));
      EXPECT_EQ(position, c.expected[i].position) << "match " << i + 1;
    }
  }
}

// A long subject of repeated pieces holding double-byte characters, a byte GBK lacks
// (which becomes "?") and line breaks: every match, its group, its position and the
// replacement must repeat with the pieces, to the last empty match at the very end.
TEST(RegexMatcherTest, GlobalMatchingOverALongSubject) {
  // Characters a 中 1 2 ? CR LF 文 3 at GBK bytes 0 1 3 4 5 6 7 8 10; 11 bytes a piece.
  const std::string piece = G("a中12") + "\xFF" + G("\r\n文3");
  constexpr std::size_t kPieceBytes = 11;
  // 400 pieces of 11 bytes make a 4400-byte subject.
  constexpr std::size_t kPieces = 400;
  std::string subject;
  for (std::size_t k = 0; k < kPieces; ++k) subject += piece;

  struct Case {
    const char* name;
    std::string pattern;
    std::vector<Found> perPiece;  // UTF-8 texts, positions within the piece
    std::vector<Found> atTheEnd;  // positions from the end of the subject
    std::string replacement, replacedPiece, replacedEnd;
  };
  // For (\d*) each piece yields eight matches at 0, 1, 3 ("12"), 5, 6, 7, 8 and 10 ("3"). The
  // empty match that would follow "3" at byte 11 is the next piece's match at 0. Only the last
  // piece adds one more empty match, at 400 × 11 = 4400. The second case matches only the two
  // double-byte characters, at 1 and 8.
  const std::vector<Case> cases = {
      {"empty matches between and after digits",
       "(\\d*)",
       {{"", 0}, {"", 1}, {"12", 3}, {"", 5}, {"", 6}, {"", 7}, {"", 8}, {"3", 10}},
       {{"", 0}},
       "<$1>",
       "<>a<>中<12><>?<>\r<>\n<>文<3>",
       "<>"},
      {"double-byte characters only",
       "([中文])",
       {{"中", 1}, {"文", 8}},
       {},
       "[$1]",
       "a[中]12?\r\n[文]3",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db::RegexMatcher m;
    ASSERT_TRUE(m.Execute(G(c.pattern), subject));
    const std::size_t perPiece = c.perPiece.size();
    // For the first case 400 × 8 + 1 = 3201 matches; for the second 400 × 2 = 800.
    ASSERT_EQ(m.MatchCount(), static_cast<int>(kPieces * perPiece + c.atTheEnd.size()));
    for (int i = 1; i <= m.MatchCount(); ++i) {
      const std::size_t n = static_cast<std::size_t>(i - 1);
      // k is the piece a match belongs to; this division needs every case to have at least one
      // per-piece match. Matches beyond the 400 pieces come from atTheEnd, and their positions are
      // added to 400 × 11.
      const std::size_t k = n / perPiece;
      const Found& f = k < kPieces ? c.perPiece[n % perPiece] : c.atTheEnd[n - kPieces * perPiece];
      const int expected = static_cast<int>(k * kPieceBytes) + f.position;
      int position = -99, groupPosition = -99;
      ASSERT_EQ(m.MatchText(i, &position), G(f.text)) << "match " << i;
      ASSERT_EQ(position, expected) << "match " << i;
      // Both patterns are one group around the whole match, so group 1 has the same text and
      // position as the match.
      ASSERT_EQ(m.SubMatchText(i, 1, &groupPosition), G(f.text)) << "match " << i;
      ASSERT_EQ(groupPosition, expected) << "match " << i;
    }
    std::string replaced;
    for (std::size_t k = 0; k < kPieces; ++k) replaced += G(c.replacedPiece);
    // Each piece is replaced the same way, and replacedEnd covers the final empty match of the
    // first case.
    EXPECT_EQ(m.Replace(c.replacement), replaced + c.replacedEnd);
  }
}

// (x)|(y) over "ayx" gives two matches: y at 1 with group 1 unset, and x at 2 with group 2 unset.
// An unset group reads as the empty text at -2. In "中中文" group 2 starts at byte 4.
TEST(RegexMatcherTest, SubMatchesIncludingAGroupThatTookNoPart) {
  db::RegexMatcher m;
  ASSERT_TRUE(m.Execute("(x)|(y)", "ayx"));
  ASSERT_EQ(m.MatchCount(), 2);
  EXPECT_EQ(m.SubMatchCount(), 2);
  int position = -99;
  EXPECT_EQ(m.SubMatchText(1, 1, &position), "");
  EXPECT_EQ(position, -2);
  EXPECT_EQ(m.SubMatchText(1, 2, &position), "y");
  EXPECT_EQ(position, 1);
  EXPECT_EQ(m.SubMatchText(2, 1, &position), "x");
  EXPECT_EQ(position, 2);
  EXPECT_EQ(m.SubMatchText(2, 2), "");

  ASSERT_TRUE(m.Execute(G("(中)(文)"), G("中中文")));
  EXPECT_EQ(m.SubMatchText(1, 2, &position), G("文"));
  EXPECT_EQ(position, 4);

  // Indexes outside the collection give the empty text.
  EXPECT_EQ(m.MatchText(0, &position), "");
  EXPECT_EQ(position, -2);
  EXPECT_EQ(m.MatchText(2), "");
  EXPECT_EQ(m.SubMatchText(1, 3), "");
  EXPECT_EQ(m.SubMatchText(1, 0), "");
}

// Before any Execute there is no pattern, no match and an empty Replace. A rejected pattern fails,
// drops the earlier matches and makes Replace empty, yet Pattern still reports it. After a
// successful run without matches, Replace returns the subject unchanged.
TEST(RegexMatcherTest, RejectedPatternAndStateBeforeTheFirstExecute) {
  db::RegexMatcher m;
  EXPECT_EQ(m.Pattern(), "");
  EXPECT_EQ(m.MatchCount(), 0);
  EXPECT_EQ(m.SubMatchCount(), 0);
  EXPECT_EQ(m.Replace("x"), "");

  ASSERT_TRUE(m.Execute("b", "abc"));
  EXPECT_EQ(m.MatchCount(), 1);
  EXPECT_FALSE(m.Execute("(", "abc"));
  EXPECT_EQ(m.MatchCount(), 0);
  EXPECT_EQ(m.MatchText(1), "");
  EXPECT_EQ(m.Replace("x"), "");
  EXPECT_EQ(m.Pattern(), "(");

  ASSERT_TRUE(m.Execute("zz", "abc"));
  EXPECT_EQ(m.SubMatchCount(), 0);
  EXPECT_EQ(m.Replace("x"), "abc");
}

// The sixth argument makes Execute put a double quote in place of QuotePlaceholder, and Pattern
// reports the substituted text. Without it the placeholder is matched as written, so nothing is
// found.
TEST(RegexMatcherTest, PatternWithQuotePlaceholder) {
  const std::string pattern = std::string("a") + db::QuotePlaceholder + "b";
  db::RegexMatcher m;
  ASSERT_TRUE(m.Execute(pattern, "xa\"b", false, true, true, true));
  EXPECT_EQ(m.Pattern(), "a\"b");
  EXPECT_EQ(m.MatchCount(), 1);
  ASSERT_TRUE(m.Execute(pattern, "xa\"b"));
  EXPECT_EQ(m.Pattern(), pattern);
  EXPECT_EQ(m.MatchCount(), 0);
}

// The clone keeps its own pattern and matches; running or destroying the original does not reach
// it.
TEST(RegexMatcherTest, CloneKeepsItsOwnResults) {
  db::RegexMatcher m;
  ASSERT_TRUE(m.Execute("b", "abcb"));
  db::RegexMatcher copy = m.Clone();
  ASSERT_TRUE(m.Execute("zz", "other"));
  EXPECT_EQ(copy.MatchCount(), 2);
  EXPECT_EQ(copy.Replace("B"), "aBcB");
  m.Destroy();
  EXPECT_EQ(copy.Pattern(), "b");
}

// Replacement references: $1 to $9 are groups, $& the match, $$ a dollar, $` the text before and
// $' the text after. A reference to a group that does not exist stays literal. With only two
// groups, "$10" is read as $1 followed by "0".
TEST(RegexMatcherTest, ReplaceWithReferences) {
  struct Case {
    const char* name;
    std::string pattern, subject, replacement;  // UTF-8
    bool global;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"swap groups", "([a-z])(\\d)", "a1b2", "$2$1", true, "1a2b"},
      {"first only", "([a-z])(\\d)", "a1b2", "$2$1", false, "1ab2"},
      {"whole match", "([a-z])(\\d)", "a1b2", "[$&]", true, "[a1][b2]"},
      {"dollar", "\\d", "a1b2", "$$", true, "a$b$"},
      {"text before", "b", "ab", "$`", true, "aa"},
      {"text after", "a", "ab", "$'", true, "bb"},
      {"no such group stays literal", "(a)", "ab", "$2$0$", true, "$2$0$b"},
      {"one digit when two name no group", "(a)(b)", "ab", "$10", true, "a0"},
      {"unset group", "(x)|(y)", "y", "<$1>", true, "<>"},
      {"chinese", "文", "中文字文", "语", true, "中语字语"},
      {"chinese groups", "(中)(文)", "中文", "$2$1", true, "文中"},
      {"empty matches", "x*", "ab", "-", true, "-a-b-"},
      {"letters without case", "A", "aA", "b", true, "bb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db::RegexMatcher m;
    ASSERT_TRUE(m.Execute(G(c.pattern), G(c.subject), false, true, c.global));
    EXPECT_EQ(m.Replace(G(c.replacement)), G(c.expected));
  }

  db::RegexMatcher ten;
  ASSERT_TRUE(ten.Execute("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "abcdefghij"));
  // With ten groups "$10" names group 10 (j), and the two-digit "$01" names group 1 (a).
  EXPECT_EQ(ten.Replace("$10$01"), "ja");
  // The subject is handed over without a terminating zero: "$" anchors at its very end.
  ASSERT_TRUE(ten.Execute("c$", "abc", false, false));
  EXPECT_EQ(ten.Replace("C"), "abC");
}

// ExtractBetween treats left and right as case-insensitive patterns and replaces the whole results
// vector, dropping "old", and returns how many pieces it found. maxLength counts bytes: with 3,
// "abc" is kept while "abcd" and the four-byte "中文" are skipped. 0 sets no limit and a negative
// value skips everything. Prefix and suffix wrap the piece inside any kept delimiters. A kept
// delimiter is written from the caller's text, not the subject's.
TEST(ExtractBetweenTest, PiecesAndOptions) {
  struct Case {
    const char* name;
    std::string subject, left, right;  // UTF-8
    int maxLength;
    std::string prefix, suffix;
    bool keepLeft, keepRight;
    std::vector<std::string> expected;  // UTF-8
  };
  const std::vector<Case> cases = {
      {"names", ",a='1',b='2',", ",", "='", 0, "", "", false, false, {"a", "b"}},
      {"values", ",a='1',b='2',", "='", "',", 0, "", "", false, false, {"1", "2"}},
      {"delimiters without case", "<b>x</B>", "<B>", "</b>", 0, "", "", false, false, {"x"}},
      {"wrapped", "(x)", "(", ")", 0, "[", "]", true, true, {"([x])"}},
      {"kept delimiters are the caller's",
       "<B>x</B>",
       "<b>",
       "</b>",
       0,
       "",
       "",
       true,
       true,
       {"<b>x</b>"}},
      {"max length", "(abc)(abcd)(中文)(中)", "(", ")", 3, "", "", false, false, {"abc", "中"}},
      {"negative max length skips all", "(a)", "(", ")", -1, "", "", false, false, {}},
      {"dot is a wildcard", "a1bxa2b", "a.", "b", 0, "", "", false, false, {"", ""}},
      {"line breaks inside pieces", "[a\r\nb]", "[", "]", 0, "", "", false, false, {"a\r\nb"}},
      {"delimiter holding a line break",
       "x\r\n1\r\ny\r\n2\r\n",
       "\r\n",
       "\r\n",
       0,
       "",
       "",
       false,
       false,
       {"1", "2"}},
      {"chinese delimiters", "甲乙丙甲丁丙", "甲", "丙", 0, "", "", false, false, {"乙", "丁"}},
      {"empty piece", "()", "(", ")", 0, "", "", false, false, {""}},
      {"no pieces", "abc", "(", ")", 0, "", "", false, false, {}},
      {"rejected pattern", "a\\b)", "\\", ")", 0, "", "", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> results = {"old"};
    std::vector<std::string> expected;
    for (const std::string& e : c.expected) expected.push_back(G(e));
    EXPECT_EQ(db::ExtractBetween(G(c.subject), G(c.left), G(c.right), results, c.maxLength,
                                 G(c.prefix), G(c.suffix), c.keepLeft, c.keepRight),
              static_cast<int>(expected.size()));
    EXPECT_EQ(results, expected);
  }
  std::vector<std::string> results;
  const std::string quoted = std::string(db::QuotePlaceholder);
  // QuotePlaceholder inside a delimiter stands for a double quote.
  EXPECT_EQ(db::ExtractBetween("a=\"1\" b=\"2\"", "=" + quoted, quoted, results), 2);
  EXPECT_EQ(results, (std::vector<std::string>{"1", "2"}));
}

// The brackets, parentheses, braces and ? * + are escaped, while . ^ $ | and the backslash pass
// untouched. A CR LF pair becomes the text \r\n but a lone LF stays as it is. Both
// QuotePlaceholder and #quot# become a double quote.
TEST(EscapeRegexDelimiterTest, EscapesOnlyTheListedCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a(b)", "a\\(b\\)"},
      {"}", "\\}"},
      {"?*+[]{}", "\\?\\*\\+\\[\\]\\{\\}"},
      {".^$|\\", ".^$|\\"},
      {std::string(db::QuotePlaceholder) + "x", "\"x"},
      {"#quot#", "\""},
      {"a\r\nb\n", "a\\r\\nb\n"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(db::EscapeRegexDelimiter(in), out);
  }
}

// nullopt replaces every occurrence and 0 none. start is a 1-based byte position: 0 counts as 1,
// and past the end nothing changes. Pairs apply in order to the result of the previous pair ("ab"
// becomes "bb", then "cc"), each with its own count. Inserted text is not scanned again, matches
// do not overlap, and an empty find is skipped. The scan moves by whole characters, so the trail
// byte of a double-byte character never begins or folds into a match, even when start falls on it.
TEST(ReplaceBatchTest, CountStartCaseAndCharacterBoundaries) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<int> count;
    int start;
    bool caseSensitive;
    std::string find1, replacement1, find2, replacement2;
    std::string expected;
  };
  const std::string trailA = "\x81\x41";  // one double-byte character whose trail byte is "A"
  const std::vector<Case> cases = {
      {"count 1", "aXa", 1, 1, false, "a", "b", "", "", "bXa"},
      {"every occurrence", "aXa", std::nullopt, 1, false, "a", "b", "", "", "bXb"},
      {"count 0", "aXa", 0, 1, false, "a", "b", "", "", "aXa"},
      {"letters without case", "aXa", std::nullopt, 1, false, "x", "y", "", "", "aya"},
      {"letters with case", "aXa", std::nullopt, 1, true, "x", "y", "", "", "aXa"},
      {"start", "aaaa", std::nullopt, 3, false, "a", "b", "", "", "aabb"},
      {"start 0 counts as 1", "aa", std::nullopt, 0, false, "a", "b", "", "", "bb"},
      {"start beyond the end", "aa", std::nullopt, 9, false, "a", "b", "", "", "aa"},
      {"start with count", "aaaa", 1, 2, false, "a", "b", "", "", "abaa"},
      {"pairs in order", "ab", std::nullopt, 1, false, "a", "b", "b", "c", "cc"},
      {"count per pair", "aabb", 1, 1, false, "a", "x", "b", "y", "xayb"},
      {"inserted text not scanned", "aa", std::nullopt, 1, false, "a", "aa", "", "", "aaaa"},
      {"no overlap", "aaa", std::nullopt, 1, false, "aa", "b", "", "", "ba"},
      {"empty find", "abc", std::nullopt, 1, false, "", "x", "", "", "abc"},
      {"empty text", "", std::nullopt, 1, false, "a", "x", "", "", ""},
      {"trail byte never matches", trailA + "A", std::nullopt, 1, false, "a", "b", "", "",
       trailA + "b"},
      {"trail byte folds no case", trailA, std::nullopt, 1, false, "\x81\x61", "x", "", "", trailA},
      {"start on a trail byte", trailA + "A", std::nullopt, 2, false, "A", "b", "", "",
       trailA + "b"},
      {"chinese", G("中文中"), std::nullopt, 1, false, G("中"), G("英"), "", "", G("英文英")},
      {"no match across characters", G("啊。"), std::nullopt, 1, false, "\xA1\xA1", " ", "", "",
       G("啊。")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(db::ReplaceBatch(c.text, c.count, c.start, c.caseSensitive, c.find1, c.replacement1,
                               c.find2, c.replacement2),
              c.expected);
  }
  // More than two find and replacement pairs can be passed, each applied in turn.
  EXPECT_EQ(db::ReplaceBatch("abcde", std::nullopt, 1, false, "a", "1", "b", "2", "c", "3", "d",
                             "4", "e", "5"),
            "12345");
}

// GbkToUtf16 ends its output with a zero unit, so even the empty input gives two zero bytes. The
// Trimmed form returns the empty text for empty input and drops that zero unit only when asked.
// Utf16ToGbk stops at the first zero unit and ignores a lone last byte.
TEST(Utf16HelpersTest, BytesWithAndWithoutTheZeroUnit) {
  const std::string zhA = G("中") + "a";
  EXPECT_EQ(db::GbkToUtf16(zhA), std::string("\x2D\x4E\x61\x00\x00\x00", 6));
  EXPECT_EQ(db::GbkToUtf16(""), std::string("\x00\x00", 2));
  EXPECT_EQ(db::GbkToUtf16Trimmed(""), "");
  EXPECT_EQ(db::GbkToUtf16Trimmed("", true), "");
  EXPECT_EQ(db::GbkToUtf16Trimmed(zhA), db::GbkToUtf16(zhA));
  EXPECT_EQ(db::GbkToUtf16Trimmed(zhA, true), std::string("\x2D\x4E\x61\x00", 4));
  EXPECT_EQ(db::Utf16ToGbk(db::GbkToUtf16(zhA)), zhA);
  EXPECT_EQ(db::Utf16ToGbk(std::string("\x61\x00\x00\x00\x62\x00", 6)), "a");
  EXPECT_EQ(db::Utf16ToGbk(std::string("\x61\x00\x62", 3)), "a");
  EXPECT_EQ(db::Utf16ToGbk(""), "");
}

}  // namespace
