// A recorded message box checked as one record: EXPECT_THAT(boxes[0], IsBox("提示文字", 64)).
#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/ui/ui.h"
#include "support/test_support.h"

namespace platform {

// Failure messages show a box as {"text", flags, "title"}, the texts in UTF-8.
inline void PrintTo(const MessageBoxRecord& box, std::ostream* os) {
  *os << "{\"" << testing_support::U(box.text) << "\", " << box.flags << ", \""
      << testing_support::U(box.title) << "\"}";
}

}  // namespace platform

namespace testing_support {

class BoxMatcher {
 public:
  using is_gtest_matcher = void;

  BoxMatcher(const std::string& text, int flags, std::optional<std::string> title)
      : text_(text), flags_(flags), title_(std::move(title)) {}

  bool MatchAndExplain(const platform::MessageBoxRecord& box, std::ostream*) const {
    return box.text == G(text_) && box.flags == flags_ && (!title_ || box.title == G(*title_));
  }
  void DescribeTo(std::ostream* os) const { Describe("is", os); }
  void DescribeNegationTo(std::ostream* os) const { Describe("isn't", os); }

 private:
  void Describe(const char* verb, std::ostream* os) const {
    *os << verb << " the box {\"" << text_ << "\", " << flags_ << ", "
        << (title_ ? "\"" + *title_ + "\"" : std::string("any title")) << "}";
  }

  std::string text_;  // UTF-8
  int flags_;
  std::optional<std::string> title_;  // UTF-8; none: not compared
};

// A box with this text and these flags (texts in UTF-8), and this title when one is given.
inline BoxMatcher IsBox(const std::string& text, int flags) { return {text, flags, std::nullopt}; }
inline BoxMatcher IsBox(const std::string& text, int flags, const std::string& title) {
  return {text, flags, title};
}

}  // namespace testing_support
