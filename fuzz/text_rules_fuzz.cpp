// Fuzz target: blank removal, trimming, integer value, splitting and replacing on GBK texts.
// The first byte chooses how long the delimiter is; it is taken from the input's start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/text_rules.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool HasBlankCharacter(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const bool wide = c >= 0x81 && c <= 0xFE && i + 1 < s.size();
    if (!wide && s[i] == ' ') return true;
    if (wide && c == 0xA1 && static_cast<unsigned char>(s[i + 1]) == 0xA1) return true;
    i += wide ? 2 : 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t delimiterLength = std::min<std::size_t>(data[0] % 4, size - 1);
  const std::string delimiter(reinterpret_cast<const char*>(data) + 1, delimiterLength);
  const std::string text(reinterpret_cast<const char*>(data) + 1 + delimiterLength,
                         size - 1 - delimiterLength);

  const std::string removed = app::RemoveBlanks(text);
  Check(removed.size() <= text.size());
  Check(!HasBlankCharacter(removed));
  Check(app::RemoveBlanks(removed) == removed);

  const std::string trimmed = app::TrimBlanks(text);
  Check(text.find(trimmed) != std::string::npos);
  Check(app::TrimBlanks(trimmed) == trimmed);
  Check(app::RemoveBlanks(trimmed) == removed);

  (void)app::TextToInteger(text);

  // The pieces and the delimiters between them give the text back.
  const auto pieces = app::SplitText(text, delimiter);
  if (text.empty()) Check(pieces.empty());
  std::string joined;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (k) joined += delimiter;
    joined += pieces[k];
  }
  Check(joined == text || joined + delimiter == text);

  // Replacing the delimiter by itself changes nothing; by nothing, splits it away.
  Check(app::ReplaceAll(text, delimiter, delimiter) == text);
  std::string unsplit;
  for (const auto& piece : pieces) unsplit += piece;
  Check(delimiter.empty() || app::ReplaceAll(text, delimiter, "") == unsplit);
  return 0;
}
