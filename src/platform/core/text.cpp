#include "platform/core/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

// An iconv descriptor. Opening one loads the code page's conversion module, which costs
// far more than converting a short text, so each direction keeps one descriptor per thread
// for the thread's life and resets its state before every text.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts every byte of `in`; where a character cannot be taken or given,
  // `replacement` is written and `skip(in, position)` bytes of input are passed over.
  template <typename Skip>
  std::string Run(std::string_view in, std::size_t expected, std::string_view replacement,
                  Skip skip) {
    std::string out;
    if (!ok()) return out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // iconv writes straight into the result, sized for the usual text: a text kept in the
    // question array keeps this capacity. It grows when a text comes out longer.
    out.resize(expected);
    std::size_t used = 0;
    std::size_t pos = 0;
    auto room = [&](std::size_t wanted) {
      if (out.size() - used < wanted) out.resize(std::max(out.size() * 2, used + wanted));
    };
    while (pos < in.size()) {
      char* src = const_cast<char*>(in.data() + pos);
      std::size_t left = in.size() - pos;
      char* dst = out.data() + used;
      std::size_t free = out.size() - used;
      std::size_t r = iconv(cd_, &src, &left, &dst, &free);
      used = static_cast<std::size_t>(dst - out.data());
      pos = in.size() - left;
      if (r != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) {
        out.resize(out.size() * 2 + 16);
        continue;
      }
      // EILSEQ or EINVAL (a sequence cut short at the end): one "?" for the character.
      room(replacement.size());
      std::copy(replacement.begin(), replacement.end(),
                out.begin() + static_cast<std::ptrdiff_t>(used));
      used += replacement.size();
      pos += skip(in, pos);
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state.
    char buffer[64];
    char* dst = buffer;
    std::size_t free = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &dst, &free);
    out.resize(used);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    return out;
  }

 private:
  iconv_t cd_;
};

std::size_t SkipGbk(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) {
    auto t = static_cast<unsigned char>(s[i + 1]);
    if (t >= 0x40 && t != 0x7F && t != 0xFF) return 2;
  }
  return 1;
}

std::size_t SkipUtf8(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  std::size_t k = 1;
  while (k < n && i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80) ++k;
  return k;
}

Converter& GbkToUtf8Converter() {
  thread_local Converter converter("UTF-8", "CP936");
  return converter;
}
Converter& Utf8ToGbkConverter() {
  thread_local Converter converter("CP936", "UTF-8");
  return converter;
}
Converter& GbkToUtf16Converter() {
  thread_local Converter converter("UTF-16LE", "CP936");
  return converter;
}
Converter& Utf16ToGbkConverter() {
  thread_local Converter converter("CP936", "UTF-16LE");
  return converter;
}

// Bytes below 0x80 are the same characters in GBK, UTF-8 and UTF-16, so such texts (most
// numbers, names and statements) need no conversion at all.
bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string GbkToUtf8Text(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  return GbkToUtf8Converter().Run(gbk, gbk.size() * 3 / 2 + 8, "?", SkipGbk);
}

std::string Utf8ToGbkText(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  // No character takes more bytes in GBK than in UTF-8, and "?" replaces at least one byte.
  return Utf8ToGbkConverter().Run(utf8, utf8.size(), "?", SkipUtf8);
}

std::u16string GbkToUtf16(std::string_view gbk) {
  if (IsAscii(gbk)) return std::u16string(gbk.begin(), gbk.end());
  std::string bytes =
      GbkToUtf16Converter().Run(gbk, gbk.size() * 2 + 8, std::string_view("?\0", 2), SkipGbk);
  std::u16string out(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return out;
}

std::string Utf16ToGbk(std::u16string_view utf16) {
  bool ascii = true;
  for (char16_t u : utf16) ascii = ascii && u < 0x80;
  if (ascii) return std::string(utf16.begin(), utf16.end());
  std::string le;
  le.reserve(utf16.size() * 2);
  for (char16_t u : utf16) {
    le.push_back(static_cast<char>(u & 0xFF));
    le.push_back(static_cast<char>(u >> 8));
  }
  auto skip = [](std::string_view s, std::size_t i) -> std::size_t {
    // A lone or broken surrogate pair counts as one unit; a whole pair as two.
    if (i + 3 < s.size()) {
      unsigned hi = static_cast<unsigned char>(s[i + 1]);
      unsigned lo2 = static_cast<unsigned char>(s[i + 3]);
      if ((hi & 0xFC) == 0xD8 && (lo2 & 0xFC) == 0xDC) return 4;
    }
    return 2;
  };
  return Utf16ToGbkConverter().Run(le, le.size() + 8, "?", skip);
}

std::string Gbk(std::string_view utf8) { return Utf8ToGbkText(utf8); }

}  // namespace platform
