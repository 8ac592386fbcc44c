// The records of a minimal Excel sheet file, built byte for byte for the expected files.
#pragma once

#include <string>

namespace testing_support {

inline std::string Word(unsigned w) {
  return {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
}
inline std::string Bof() {
  return Word(0x0809) + Word(8) + Word(0) + Word(0x10) + Word(0) + Word(0);
}
inline std::string Eof() { return Word(0x000A) + Word(0); }
inline std::string Label(unsigned row, unsigned column, const std::string& text) {
  return Word(0x0204) + Word(static_cast<unsigned>(text.size()) + 8) + Word(row) + Word(column) +
         Word(0) + Word(static_cast<unsigned>(text.size())) + text;
}
inline std::string Blank(unsigned row, unsigned column) {
  return Word(0x0201) + Word(6) + Word(row) + Word(column) + Word(0x17);
}

}  // namespace testing_support
