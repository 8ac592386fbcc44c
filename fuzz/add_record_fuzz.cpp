// Fuzz target: the INSERT builder of the recordset facade on an in-memory bank.
// First byte even: the rest is an assignment text as it stands. Odd: the rest is cut at
// 0x1F bytes into values, which go in as a='...',b='...' with their quotes doubled and
// must come back unchanged.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/sqlite_database.h"
#include "platform/core/text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A statement smuggled in by a raw text must not reach beyond the in-memory bank.
int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
  return action == SQLITE_ATTACH || action == SQLITE_DETACH || action == SQLITE_PRAGMA ? SQLITE_DENY
                                                                                       : SQLITE_OK;
}

std::vector<std::string> ReadRow(sqlite3* db, int columns) {
  std::vector<std::string> row;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT a, b, c FROM t", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    for (int k = 0; k < columns; ++k) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, k));
      row.push_back(text ? platform::Utf8ToGbkText(text) : std::string("\x01null"));
    }
  }
  sqlite3_finalize(st);
  return row;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const bool ready = [] {
    db::CreateConnectors();
    db::DbKind = db::DbKindSqlite;
    return true;
  }();
  (void)ready;

  db::SqliteDatabase& bank = *db::SharedSqliteDatabase;
  bank.Close();
  Check(bank.Open("", false));
  sqlite3_set_authorizer(bank.GetHandle(), Authorize, nullptr);
  Check(bank.Execute("CREATE TABLE t (a TEXT, b TEXT, c TEXT)"));

  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  db::DbRecordset recordset;
  if (data[0] % 2 == 0) {
    const bool added = recordset.AddRecord("t", rest);
    if (rest.find("='") == std::string::npos) Check(!added);
    return 0;
  }

  std::vector<std::string> values;
  std::string value;
  for (char c : rest) {
    if (c == '\x1F') {
      values.push_back(value);
      value.clear();
    } else if (c != '\0') {
      value += c;
    }
  }
  values.push_back(value);
  if (values.size() > 3) values.resize(3);

  static const char* kNames[] = {"a", "b", "c"};
  std::string assignments;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k) assignments += ",";
    std::string quoted;
    for (char c : values[k]) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    assignments += std::string(kNames[k]) + "='" + quoted + "'";
  }
  Check(recordset.AddRecord("t", assignments));
  const auto row = ReadRow(bank.GetHandle(), static_cast<int>(values.size()));
  Check(row.size() == values.size());
  for (std::size_t k = 0; k < values.size(); ++k)
    Check(row[k] == platform::Utf8ToGbkText(platform::GbkToUtf8Text(values[k])));
  return 0;
}
