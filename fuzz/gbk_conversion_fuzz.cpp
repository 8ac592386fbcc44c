// Fuzz target: GBK, UTF-8 and UTF-16 conversions of the platform and of the SQLite boundary.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/conversion.h"
#include "platform/core/text.h"

namespace {

bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80             ? 1
                    : (c & 0xE0) == 0xC0 ? 2
                    : (c & 0xF0) == 0xE0 ? 3
                    : (c & 0xF8) == 0xF0 ? 4
                                         : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  // As GBK: every result is well-formed UTF-8, and one round trip settles the text.
  const std::string utf8 = platform::GbkToUtf8Text(input);
  Check(IsUtf8(utf8));
  const std::string once = platform::Utf8ToGbkText(utf8);
  Check(platform::Utf8ToGbkText(platform::GbkToUtf8Text(once)) == once);
  Check(platform::Utf16ToGbk(platform::GbkToUtf16(input)) == once);

  // As UTF-8 bytes from outside.
  const std::string gbk = platform::Utf8ToGbkText(input);
  Check(IsUtf8(platform::GbkToUtf8Text(gbk)));
  Check(platform::Gbk(input) == gbk);

  // As UTF-16 units.
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  (void)platform::Utf16ToGbk(units);

  // The SQLite boundary: one terminating zero, or nothing at all; no zero on the way back.
  const std::string bytes = db::GbkToUtf8(input);
  if (!bytes.empty()) {
    Check(bytes.back() == '\0');
    Check(bytes.find('\0') == bytes.size() - 1);
  }
  Check(db::Utf8ToGbk(input).find('\0') == std::string::npos);
  Check(db::Utf8ToGbk(input.data(), input.size()) == db::Utf8ToGbk(input));
  return 0;
}
