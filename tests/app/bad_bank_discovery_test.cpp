// Discovery over a bank folder that holds broken, locked and odd files beside good banks.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>

#include "app/bank_discovery.h"
#include "app/globals.h"
#include "app_windows_fixture.h"
#include "platform/core/files.h"
#include "support/test_support.h"

namespace {

using testing_support::FileBytes;
using testing_support::G;

// Discovery needs only the run directory and fresh globals, so the base fixture without windows or
// message boxes is enough.
class BadBankDiscovery : public testing_support::RunDirectoryTest {};

TEST_F(BadBankDiscovery, GoesOnPastEveryBadFileAndTouchesNone) {
  EmptyBankFolder();

  testing_support::MakeBank(Bank("a-first.db"), "第一题库", testing_support::GenerateQuestions(3));
  testing_support::MakeBank(Bank("z-last.db"), "最后题库", testing_support::GenerateQuestions(3));
  // locked.db is made here with no questions, so it is a valid bank when the exclusive lock is
  // taken on it further down.
  testing_support::MakeBank(Bank("locked.db"), "锁住的题库", {});
  // sound holds a valid bank file: cut.db is its first half, and garbage.db keeps its first 100
  // bytes, the SQLite header, followed by filler.
  const std::string sound = FileBytes(Bank("a-first.db"));
  platform::WriteFileBytes(Bank("text.db"), "plain text, not a bank");
  platform::WriteFileBytes(Bank("zero.db"), "");
  platform::WriteFileBytes(Bank("cut.db"), sound.substr(0, sound.size() / 2));
  platform::WriteFileBytes(Bank("garbage.db"), sound.substr(0, 100) + std::string(8000, '\xAB'));
  // no-config.db has a question table but no config table at all.
  testing_support::ExecuteOn(Bank("no-config.db"), "CREATE TABLE KS_SJTK (id INTEGER)");
  // The config rows put NULL, a swapped name and REAL values where texts are read; the expected
  // list gives this bank a path with an empty title.
  testing_support::ExecuteOn(Bank("odd-config.db"),
                             "CREATE TABLE config (name, key);"
                             "INSERT INTO config VALUES ('name', NULL);"
                             "INSERT INTO config VALUES (NULL, 'x');"
                             "INSERT INTO config VALUES (1.5, 2.5)");
  testing_support::MakeBank(Bank("中文名题库.db"), "中文名", {});

  // locked.db is left out of the byte snapshot and is checked afterwards with integrity_check
  // instead.
  std::map<std::string, std::string> before;
  for (const char* name : {"a-first.db", "z-last.db", "text.db", "zero.db", "cut.db", "garbage.db",
                           "no-config.db", "odd-config.db", "中文名题库.db"})
    before[name] = FileBytes(G(Bank(name)));  // read by its GBK name

  // The exclusive transaction keeps locked.db busy for the whole of EnumerateBanks, so discovery
  // has to get past a bank it cannot read.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(Bank("locked.db").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  app::EnumerateBanks();

  // The lock is released before any assertion, so an ASSERT that returns early cannot leave the
  // holder open.
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  // Ten files give ten entries, one for each file, whether or not it could be read.
  ASSERT_EQ(app::BankList->size(), 10u);
  // Only entries with a path are compared; the six others are the files that gave no usable bank.
  std::map<std::string, std::string> titles;
  for (const app::BankEntry& e : *app::BankList)
    if (!e.path.empty()) titles[e.path] = e.title;
  const std::map<std::string, std::string> expected{
      {Bank("a-first.db"), G("第一题库")},
      {Bank("z-last.db"), G("最后题库")},
      {G(Bank("中文名题库.db")), G("中文名")},
      {Bank("odd-config.db"), ""},
  };
  EXPECT_EQ(titles, expected);
  for (const auto& [name, bytes] : before) EXPECT_TRUE(FileBytes(G(Bank(name))) == bytes) << name;
  EXPECT_EQ(testing_support::QueryOne(Bank("locked.db"), "PRAGMA integrity_check"), "ok");
}

}  // namespace
