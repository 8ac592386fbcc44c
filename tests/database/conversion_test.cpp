/*
 * Pins down the two text converters. GbkToUtf8 always appends one zero byte to its UTF-8 result,
 * while Utf8ToGbk returns bare GBK and stops at the first zero byte. Both put a question mark
 * where input cannot be converted.
 */
#include <gtest/gtest.h>

#include "database/conversion.h"
#include "support/test_support.h"

using testing_support::G;

namespace {

struct ConversionCase {
  const char* name;
  std::string gbk;
  std::string utf8;  // without the terminating zero
};

TEST(Conversion, GbkToUtf8AddsTheZeroAndKeepsTheRest) {
  const ConversionCase cases[] = {
      {"empty", "", ""},
      {"two Chinese characters", "\xD6\xD0\xCE\xC4", "中文"},
      {"euro sign 0x80", "\x80", "€"},
      {"full-width space", "\xA1\xA1", "\xE3\x80\x80"},
      {"ASCII", "abc 1;2", "abc 1;2"},
      {"invalid lead byte alone at the end", "ab\x81", "ab?"},
      {"invalid pair becomes one question mark", std::string("a\xFF") + "b", "a?b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = db::GbkToUtf8(c.gbk);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\0');
    // Dropping the last byte removes the appended zero before the comparison.
    EXPECT_EQ(out.substr(0, out.size() - 1), c.utf8);
  }
}

TEST(Conversion, Utf8ToGbkReplacesWhatGbkLacksAndStopsAtZero) {
  // In this table utf8 is the input and gbk is the expected output.
  const ConversionCase cases[] = {
      {"empty", "", ""},
      {"two Chinese characters", "\xD6\xD0\xCE\xC4", "中文"},
      {"character outside GBK", "a?b", "a\xF0\x9F\x98\x80" "b"},
      {"broken UTF-8", "x?y", "x\xE4\xB8y"},
      {"stops at a zero byte", "ab", std::string("ab\0cd", 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(db::Utf8ToGbk(c.utf8), c.gbk);
  }
}

TEST(Conversion, EmptyTextGivesOneZeroByte) {
  EXPECT_EQ(db::GbkToUtf8(""), std::string(1, '\0'));
  // Two characters of three UTF-8 bytes each, plus the zero, make 7 bytes.
  EXPECT_EQ(db::GbkToUtf8(G("中文")).size(), 7u);
}

}  // namespace
