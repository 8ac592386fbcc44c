// Text conversion at the SQLite boundary: GBK texts in, UTF-8 bytes with their zero out.
#pragma once

#include <string>

namespace db {

// GBK text (read up to its first zero byte) to UTF-8 bytes that end with one zero byte.
// The empty text gives the single zero byte; a text that cannot be converted at all gives
// an empty byte set.
std::string GbkToUtf8(const std::string& text);

// UTF-8 bytes (a terminating zero is not required) to GBK, cut at the first zero byte.
std::string Utf8ToGbk(const std::string& bytes);
std::string Utf8ToGbk(const char* bytes, std::size_t length);
std::string Utf8ToGbk(const char* zeroTerminated);

}  // namespace db
