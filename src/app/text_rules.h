// Small text rules on GBK texts shared by the windows: blanks, numbers, splitting, replacing.
#pragma once

#include <string>
#include <vector>

namespace app {

// Removes every single-byte space and every full-width space (A1 A1), stepping over whole
// GBK characters so that a pair of bytes from two characters is never taken for a blank.
std::string RemoveBlanks(const std::string& text);
// The same, taking over `text` when it holds no blank.
std::string RemoveBlanks(std::string&& text);
// The same blanks, removed only at both ends.
std::string TrimBlanks(const std::string& text);

// The integer value of a text: leading whitespace skipped, an optional sign, then the
// leading decimal digits; full-width digits, signs and spaces count as their half-width
// forms. No digits give 0; values beyond 32 bits are held at the nearest limit.
int TextToInteger(const std::string& text);

// The pieces before each delimiter (possibly empty) and the piece after the last one when
// it is not empty; an empty text gives no piece.
std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter);

// Replaces every occurrence left to right, comparing bytes exactly; the inserted text is
// not searched again. Matches start on GBK character boundaries only.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

// True when `part` occurs in `text` starting on a GBK character boundary.
bool ContainsText(const std::string& text, const std::string& part);

}  // namespace app
