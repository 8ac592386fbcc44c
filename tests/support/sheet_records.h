// Expected files of the sheet and text exports: the records of a minimal Excel sheet,
// built byte for byte, and the bytes a written file holds.
#pragma once

#include <string>

#include "support/test_support.h"

namespace sheet_testing {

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

using testing_support::FileBytes;

}  // namespace sheet_testing
