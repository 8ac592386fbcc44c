// Values from outside (typed by the user, read from a bank file) placed inside SQL quotes.
#pragma once

#include <string>

namespace app {

// Doubles every ' so that the text stays one value inside the quotes of a statement.
// Safe on GBK: the byte 0x27 is never the second byte of a GBK character.
std::string QuoteSqlText(const std::string& text);

}  // namespace app
