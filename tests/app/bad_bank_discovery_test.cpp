// Discovery over a bank folder that holds broken, locked and odd files beside good banks.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "app/bank_discovery.h"
#include "app/globals.h"
#include "platform/core/files.h"
#include "support/test_support.h"

namespace {

using testing_support::G;

std::string Bytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

TEST(BadBankDiscovery, GoesOnPastEveryBadFileAndTouchesNone) {
  testing_support::TempDir tmp;
  platform::SetRunDirectoryForTesting(tmp.path());
  app::SetUpGlobals();
  const std::string folder = tmp.path() + "/db/";
  ::mkdir(folder.c_str(), 0700);
  auto db = [&](const std::string& name) { return folder + name; };

  testing_support::MakeBank(db("a-first.db"), "第一题库", testing_support::GenerateQuestions(3));
  testing_support::MakeBank(db("z-last.db"), "最后题库", testing_support::GenerateQuestions(3));
  testing_support::MakeBank(db("locked.db"), "锁住的题库", {});
  const std::string sound = Bytes(db("a-first.db"));
  platform::WriteFileBytes(db("text.db"), "plain text, not a bank");
  platform::WriteFileBytes(db("zero.db"), "");
  platform::WriteFileBytes(db("cut.db"), sound.substr(0, sound.size() / 2));
  platform::WriteFileBytes(db("garbage.db"), sound.substr(0, 100) + std::string(8000, '\xAB'));
  testing_support::ExecuteOn(db("no-config.db"), "CREATE TABLE KS_SJTK (id INTEGER)");
  testing_support::ExecuteOn(db("odd-config.db"),
                             "CREATE TABLE config (name, key);"
                             "INSERT INTO config VALUES ('name', NULL);"
                             "INSERT INTO config VALUES (NULL, 'x');"
                             "INSERT INTO config VALUES (1.5, 2.5)");
  testing_support::MakeBank(db("中文名题库.db"), "中文名", {});

  std::map<std::string, std::string> before;
  for (const char* name : {"a-first.db", "z-last.db", "text.db", "zero.db", "cut.db", "garbage.db",
                           "no-config.db", "odd-config.db", "中文名题库.db"})
    before[name] = Bytes(db(name));

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(db("locked.db").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  app::EnumerateBanks();

  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  ASSERT_EQ(app::BankList->size(), 10u);
  std::map<std::string, std::string> titles;
  for (const app::BankEntry& e : *app::BankList)
    if (!e.path.empty()) titles[e.path] = e.title;
  const std::map<std::string, std::string> expected{
      {db("a-first.db"), G("第一题库")},
      {db("z-last.db"), G("最后题库")},
      {G(db("中文名题库.db")), G("中文名")},
      {db("odd-config.db"), ""},
  };
  EXPECT_EQ(titles, expected);
  for (const auto& [name, bytes] : before) EXPECT_TRUE(Bytes(db(name)) == bytes) << name;
  EXPECT_EQ(testing_support::QueryOne(db("locked.db"), "PRAGMA integrity_check"), "ok");

  app::SharedRecordset->Close();
  app::SharedConnection->Close();
  app::OnProgramExit();
  platform::SetRunDirectoryForTesting("");
}

}  // namespace
