// Number values of the texts that the MySQL server returns.
#pragma once

#include <cstdint>
#include <string>

namespace db {

// Full-width ASCII forms (A3 A1..A3 FE) become their ASCII characters and the ideographic
// space (A1 A1) a blank; every other GBK character stays whole.
std::string FoldFullWidth(const std::string& gbk);

// atof, atoi and a 64-bit atoi over the folded text; nothing readable gives 0, a number out
// of range gives the nearest value of the type.
double TextToDouble(const std::string& gbk);
std::int32_t TextToInt(const std::string& gbk);
std::int64_t TextToInt64(const std::string& gbk);

}  // namespace db
