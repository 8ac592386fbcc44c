/*
 * Checks how app::EnumerateBanks fills app::BankList from the db folder of the test's own run
 * directory. Each test builds banks with MakeBank, raw bytes or plain SQL, calls EnumerateBanks
 * and reads the entries back. An entry pairs a path with a title. Files that give no usable bank
 * still get an entry, with an empty path and an empty title, so counts take in every listed file.
 * The tests cover which files are listed, which config row gives the title, a large config table,
 * a file name with no G form, and a missing folder.
 */
#include "app/bank_discovery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "app/globals.h"
#include "app_windows_fixture.h"
#include "platform/core/files.h"
#include "support/test_support.h"

namespace {

using testing_support::G;

class BankDiscovery : public testing_support::RunDirectoryTest {};

TEST_F(BankDiscovery, ListsEveryBankDirectlyInTheFolderWithItsTitle) {
  EmptyBankFolder();
  testing_support::MakeBank(Bank("a.db"), "驾驶理论", testing_support::GenerateQuestions(3));
  testing_support::MakeBank(Bank("题库二.db"), "安全知识", {});
  testing_support::MakeBank(Bank("noname.db"), "", {});
  platform::WriteFileBytes(Bank("foreign.db"), "this is not a database");
  platform::WriteFileBytes(Bank("notes.txt"), "x");
  ::mkdir(Bank("sub").c_str(), 0700);
  testing_support::MakeBank(Bank("sub/deep.db"), "不应出现", {});

  app::EnumerateBanks();

  // a.db, 题库二.db, noname.db and foreign.db give the four entries; notes.txt and sub/deep.db are
  // not listed.
  ASSERT_EQ(app::BankList->size(), 4u);
  std::map<std::string, std::string> titles;  // path -> title, for the rows with a path
  int empty = 0;
  for (const app::BankEntry& e : *app::BankList) {
    if (e.path.empty()) {
      EXPECT_EQ(e.title, "");
      ++empty;
    } else {
      titles[e.path] = e.title;
    }
  }
  EXPECT_EQ(empty, 2);  // the bank without a name row and the foreign file
  // The Chinese file name is keyed by the G form of its path, since that is the form the entry
  // holds.
  const std::map<std::string, std::string> expected{
      {Bank("a.db"), G("驾驶理论")},
      {G(Bank("题库二.db")), G("安全知识")},
  };
  EXPECT_EQ(titles, expected);
  // The files themselves were only read.
  EXPECT_EQ(testing_support::QueryOne(Bank("a.db"), "SELECT count(*) FROM KS_SJTK"), "3");
}

TEST_F(BankDiscovery, TakesTheKeyOfARowNamedName) {
  EmptyBankFolder();
  testing_support::MakeBank(Bank("x.db"), "", {});
  testing_support::ExecuteOn(Bank("x.db"), "INSERT INTO config VALUES ('version', '3')");
  testing_support::ExecuteOn(Bank("x.db"), "INSERT INTO config VALUES ('Name', 'wrong case')");
  testing_support::ExecuteOn(Bank("x.db"), "INSERT INTO config VALUES ('name', '标题')");
  app::EnumerateBanks();
  ASSERT_EQ(app::BankList->size(), 1u);
  EXPECT_EQ((*app::BankList)[0].path, Bank("x.db"));
  EXPECT_EQ((*app::BankList)[0].title, G("标题"));
}

// A large config table: the name row must be read at every start, whichever other rows
// the random hundred holds.
TEST_F(BankDiscovery, TheNameRowIsFoundInAConfigTableOfManyRows) {
  EmptyBankFolder();
  testing_support::MakeBank(Bank("big.db"), "", {});
  // One INSERT of 150 rows, setting0 to setting149, with the name row standing in for setting75
  // halfway through.
  std::string rows = "INSERT INTO config VALUES ('setting0', '0')";
  for (int i = 1; i < 150; ++i) {
    rows += i == 75 ? std::string(", ('name', '大题库')")
                    : ", ('setting" + std::to_string(i) + "', '" + std::to_string(i) + "')";
  }
  testing_support::ExecuteOn(Bank("big.db"), rows);
  ASSERT_EQ(testing_support::QueryOne(Bank("big.db"), "SELECT count(*) FROM config"), "150");
  // Thirty runs over the same unchanged file must each find the name row.
  for (int start = 0; start < 30; ++start) {
    SCOPED_TRACE(start);
    app::EnumerateBanks();
    ASSERT_EQ(app::BankList->size(), 1u);
    EXPECT_EQ((*app::BankList)[0].path, Bank("big.db"));
    EXPECT_EQ((*app::BankList)[0].title, G("大题库"));
  }
}

TEST_F(BankDiscovery, ANameWithoutAGbkFormIsNotOpenedUnderAnotherName) {
  EmptyBankFolder();
  testing_support::MakeBank(Bank("a.db"), "驾驶理论", {});
  testing_support::MakeBank(Bank("\xF0\x9F\x98\x80.db"), "表情", {});  // an emoji name
  app::EnumerateBanks();
  // Both files are listed, but the file with the emoji name gets no path and no title.
  ASSERT_EQ(app::BankList->size(), 2u);
  int titled = 0;
  for (const app::BankEntry& e : *app::BankList) {
    if (e.path.empty()) {
      EXPECT_EQ(e.title, "");
    } else {
      EXPECT_EQ(e.path, Bank("a.db"));
      EXPECT_EQ(e.title, G("驾驶理论"));
      ++titled;
    }
  }
  EXPECT_EQ(titled, 1);
  // Opening the "?" form of the name would have left an empty bank file behind.
  EXPECT_FALSE(platform::FileExists(Bank("?.db")));
}

// The fresh run directory has no db folder yet, so the first call sees no folder at all and the
// second sees an empty one.
TEST_F(BankDiscovery, NoBankFolderLeavesTheListEmpty) {
  app::EnumerateBanks();
  EXPECT_TRUE(app::BankList->empty());
  EmptyBankFolder();
  app::EnumerateBanks();
  EXPECT_TRUE(app::BankList->empty());
}

}  // namespace
