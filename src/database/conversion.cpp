#include "database/conversion.h"

#include <cstring>

#include "platform/core/text.h"

namespace db {

std::string GbkToUtf8(const std::string& text) {
  std::string gbk(text.c_str());  // a text ends at its first zero byte
  std::string out = platform::GbkToUtf8Text(gbk);
  if (out.empty() && !gbk.empty()) return {};
  out.push_back('\0');
  return out;
}

std::string Utf8ToGbk(const char* bytes, std::size_t length) {
  if (!bytes || length == 0) return {};
  // A zero byte comes out as a zero byte and nothing else does, so the text may as well
  // end at the input's first zero as at the output's.
  return platform::Utf8ToGbkText(std::string_view(bytes, strnlen(bytes, length)));
}

std::string Utf8ToGbk(const std::string& bytes) { return Utf8ToGbk(bytes.data(), bytes.size()); }

std::string Utf8ToGbk(const char* zeroTerminated) {
  return zeroTerminated ? Utf8ToGbk(zeroTerminated, std::strlen(zeroTerminated)) : std::string();
}

}  // namespace db
