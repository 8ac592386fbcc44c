// Number and date-time values of the texts that the MySQL server returns.
#pragma once

#include <cstdint>
#include <string>

#include "database/value_types.h"

namespace db {

// Full-width ASCII forms (A3 A1..A3 FE) become their ASCII characters and the ideographic
// space (A1 A1) a blank; every other GBK character stays whole.
std::string FoldFullWidth(const std::string& gbk);

// atof, atoi and a 64-bit atoi over the folded text; nothing readable gives 0, a number out
// of range gives the nearest value of the type.
double TextToDouble(const std::string& gbk);
std::int32_t TextToInt(const std::string& gbk);
std::int64_t TextToInt64(const std::string& gbk);

// The date-time of that day at 00:00:00 (no range check).
DateTime DateOf(int year, int month, int day);

// Reads "2020-01-15 12:30:10", "2020/1/15", "20200115", "2020年1月15日12时30分10秒" and the
// like; anything else (or a field out of range) gives EmptyDateTime.
DateTime TextToDateTime(const std::string& gbk);

}  // namespace db
