// Values from outside (typed by the user, read from a bank file) placed inside SQL quotes.
#pragma once

#include <string>

namespace app {

// Doubles every ' so that the text stays one value inside the quotes of a statement.
// Safe on GBK: the byte 0x27 is never the second byte of a GBK character.
std::string QuoteSqlText(const std::string& text);

// A question id as the value of a statement's condition. An integer in its plain decimal
// form ("7", "-3": no blanks, no "+", no leading zeros, within 64 bits) stands as it is,
// so that it finds an id stored as a number whatever type the column declares; any other
// id ("1x", "007", " 7", "") is a quoted text with every ' doubled, matched byte for byte.
std::string SqlIdValue(const std::string& id);

}  // namespace app
