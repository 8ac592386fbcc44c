// Fuzz target: the date-time reader over arbitrary GBK texts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/db_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const db::DateTime value = db::TextToDateTime(input);
  // Every answer is a real day between the years 100 and 9999, or the empty date-time.
  if (!std::isfinite(value)) std::abort();
  if (value != db::kEmptyDateTime && (value < -657435.0 || value > 2958466.0)) std::abort();
  return 0;
}
