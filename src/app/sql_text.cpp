/*
 * These helpers turn outside text into SQL values. QuoteSqlText doubles quotes, so "it's" becomes
 * "it''s". SqlIdValue leaves a canonical integer bare and quotes anything else.
 */
#include "app/sql_text.h"

#include <charconv>
#include <cstdint>

namespace app {
namespace {

bool IsPlainInteger(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return false;
  // from_chars takes "-", digits only; the decimal form must also be the number's own.
  return text == std::to_string(value);
}

}  // namespace

std::string QuoteSqlText(const std::string& text) {
  std::string quoted;
  quoted.reserve(text.size() + 8);
  for (char c : text) {
    quoted += c;
    // A quote is only ever added right after a quote, so no other byte changes.
    if (c == '\'') quoted += '\'';
  }
  return quoted;
}

std::string SqlIdValue(const std::string& id) {
  if (IsPlainInteger(id)) return id;
  std::string value(1, '\'');
  value += QuoteSqlText(id);
  value += '\'';
  return value;
}

}  // namespace app
