// Builds a bank file from its SQL source: make-bank SOURCE.sql TARGET.db
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-bank SOURCE.sql TARGET.db\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make-bank: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream sql;
  sql << in.rdbuf();
  // Deletes any earlier target first, so the SQL runs on an empty database instead of on old
  // tables; a missing file is fine.
  std::remove(argv[2]);
  sqlite3* db = nullptr;
  if (sqlite3_open(argv[2], &db) != SQLITE_OK) {
    std::fprintf(stderr, "make-bank: cannot create %s\n", argv[2]);
    // A failed open can still leave a handle, and closing it frees that handle.
    sqlite3_close(db);
    return 1;
  }
  char* message = nullptr;
  // Runs the statements in order and stops at the first error.
  int r = sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &message);
  if (r != SQLITE_OK) std::fprintf(stderr, "make-bank: %s\n", message ? message : "error");
  sqlite3_free(message);
  sqlite3_close(db);
  // A failed run leaves no half-built bank behind.
  if (r != SQLITE_OK) std::remove(argv[2]);
  return r == SQLITE_OK ? 0 : 1;
}
