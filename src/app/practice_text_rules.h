// Text rules the practice window needs (GBK aware): splitting, replacing, integer values,
// SQL text quoting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app::practice_text {

// The text before each delimiter is one piece, possibly empty; the text after the last
// delimiter is one more piece only when it is not empty; an empty text gives no piece.
// A delimiter never matches inside a double-byte character.
std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter);

// Replaces every occurrence, left to right, without searching the inserted text again.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

// True when `part` occurs in `text` at a character boundary.
bool ContainsText(const std::string& text, const std::string& part);

// Leading whitespace skipped, then an optional sign and the leading decimal digits;
// full-width forms count as their half-width ones; 0 without leading digits.
std::int32_t IntegerValue(const std::string& text);

// A value for the inside of a quoted SQL text: every ' doubled.
std::string QuoteSqlText(const std::string& value);

}  // namespace app::practice_text
