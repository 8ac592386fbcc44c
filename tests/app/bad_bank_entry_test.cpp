// A bank that goes bad between start-up and the user's choice, odd bank contents, and odd
// files beside the program: the user is told, the program keeps running, nothing else is
// touched.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "app/bank_choice_window.h"
#include "app/bank_discovery.h"
#include "app/globals.h"
#include "app/skin.h"
#include "app/start_program.h"
#include "app_windows_fixture.h"
#include "platform/core/files.h"
#include "platform/ui/test_input.h"
#include "platform/ui/ui.h"
#include "support/test_support.h"

namespace {

using platform::test_input::Click;
using testing_support::FileBytes;
using testing_support::G;

class BadBankEntry : public testing_support::AppWindowsTest {
 protected:
  // Chooses the bank titled `title`, enters the system and then the exam as a user would.
  // The exam-entry window, or null when none opened.
  platform::Window* ChooseAndEnter(platform::Window& choice, const std::string& title,
                                   const std::string& number = "806402") {
    int item = -1;
    for (std::size_t i = 0; i < app::BankList->size(); ++i)
      if ((*app::BankList)[i].title == G(title)) item = static_cast<int>(i);
    EXPECT_NE(item, -1) << "no bank titled " << title;
    platform::Window* entry = EnterSystem(choice, item);
    return entry ? EnterExam(*entry, number) : nullptr;
  }
};

TEST_F(BadBankEntry, ABankThatWentBadAfterStartUpIsReportedAndNothingElseIsTouched) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> spoil;
    std::function<void()> release;  // after the attempt
  };
  sqlite3* holder = nullptr;
  const Case cases[] = {
      {"deleted", [](const std::string& p) { std::filesystem::remove(p); }, [] {}},
      {"overwritten", [](const std::string& p) { platform::WriteFileBytes(p, "garbage"); }, [] {}},
      {"emptied", [](const std::string& p) { platform::WriteFileBytes(p, ""); }, [] {}},
      {"locked",
       [&](const std::string& p) {
         sqlite3_open(p.c_str(), &holder);
         sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
       },
       [&] {
         sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(holder);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyBankFolder();
    testing_support::MakeBank(Bank("good.db"), "好题库", testing_support::GenerateQuestions(4));
    testing_support::MakeBank(Bank("spoilt.db"), "坏题库", testing_support::GenerateQuestions(4));
    platform::Window& choice = OpenBankChoice();
    const std::string goodBefore = FileBytes(Bank("good.db"));
    c.spoil(Bank("spoilt.db"));
    boxes.clear();

    platform::Window* entry = ChooseAndEnter(choice, "坏题库");
    c.release();

    // The user is told there is nothing to practise and may go back and choose again.
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, G("没有符合条件的题目，请返回重新选择！"));
    EXPECT_TRUE(entry->Enabled("按钮1"));
    EXPECT_EQ(platform::FindWindow("PracticeWindow"), nullptr);
    EXPECT_TRUE(app::Questions->empty());
    EXPECT_EQ(FileBytes(Bank("good.db")), goodBefore);
    if (std::string(c.name) == "deleted") {
      EXPECT_FALSE(std::filesystem::exists(Bank("spoilt.db"))) << "an empty bank was made";
    }
    if (std::string(c.name) == "locked") {
      EXPECT_EQ(testing_support::QueryOne(Bank("spoilt.db"), "PRAGMA integrity_check"), "ok");
    }

    // And the sound bank still serves.
    entry->Close();
    platform::DispatchPendingMessages();
    boxes.clear();
    EXPECT_EQ(ChooseAndEnter(choice, "好题库"), nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(app::Questions->size(), 2u);  // the single-choice questions, as chosen
    EXPECT_EQ(testing_support::CloseAllWindows(), 0);
    app::SharedRecordset->Close();
    app::SharedConnection->Close();
  }
}

// Columns missing, REAL or NULL where integers belong, texts outside GBK: the questions
// load with what can be read, or the user is told there are none.
TEST_F(BadBankEntry, OddBankContentsLoadOrAreReported) {
  struct Case {
    const char* name;
    const char* sql;
    std::size_t loaded;
  };
  const Case cases[] = {
      {"no answer column",
       "CREATE TABLE KS_SJTK (id INTEGER PRIMARY KEY, Title TEXT, Tmnr TEXT, did INTEGER,"
       " type INTEGER, error INTEGER);"
       "INSERT INTO KS_SJTK VALUES (1, 't', 'a|b', 2, 0, 0);",
       1},
      {"no type column",
       "CREATE TABLE KS_SJTK (id INTEGER PRIMARY KEY, Title TEXT, Tmnr TEXT, Answer TEXT);"
       "INSERT INTO KS_SJTK VALUES (1, 't', 'a|b', 'A');",
       0},
      {"real and null numbers",
       "CREATE TABLE KS_SJTK (id, Title, Tmnr, Answer, did, type, error);"
       "INSERT INTO KS_SJTK VALUES (1.5, NULL, NULL, NULL, 2.5, 0, NULL);"
       "INSERT INTO KS_SJTK VALUES (2, 't', 'a|b|c|d|e|f|g|h|i', 'A', 99, 0.0, 1.0);"
       "INSERT INTO KS_SJTK VALUES (3, 't', 'a', 'A', -5, 0, 0);",
       3},
      {"texts outside GBK",
       "CREATE TABLE KS_SJTK (id INTEGER PRIMARY KEY, Title TEXT, Tmnr TEXT, Answer TEXT,"
       " did INTEGER, type INTEGER, error INTEGER);"
       "INSERT INTO KS_SJTK VALUES (1, '😀题한', '😀|한', '😀', 2, 0, 0);",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyBankFolder();
    const std::string path = Bank("odd.db");
    testing_support::ExecuteOn(path, std::string("CREATE TABLE config (name TEXT, key TEXT);"
                                                 "INSERT INTO config VALUES ('name', '怪题库');") +
                                         c.sql);
    platform::Window& choice = OpenBankChoice();
    boxes.clear();
    platform::Window* entry = ChooseAndEnter(choice, "怪题库");
    EXPECT_EQ(app::Questions->size(), c.loaded);
    if (c.loaded == 0) {
      ASSERT_NE(entry, nullptr);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, G("没有符合条件的题目，请返回重新选择！"));
    }
    if (platform::Window* practice = platform::FindWindow("PracticeWindow")) {
      // Every question can be shown and walked through.
      for (std::size_t i = 0; i < c.loaded; ++i) {
        Click(*practice, "下一题");
        platform::DispatchPendingMessages();
      }
    }
    // -1: no main window; 0: it ended the program.
    EXPECT_LE(testing_support::CloseAllWindows(), 0);
    app::SharedRecordset->Close();
    app::SharedConnection->Close();
  }
}

TEST_F(BadBankEntry, HeadingFromOddConfigIni) {
  testing_support::MakeBank(Bank("a.db"), "驾驶理论", testing_support::GenerateQuestions(3));
  const std::string standard = G("岚河理论学习系统");
  struct Case {
    const char* name;
    std::string ini;  // "/" makes config.ini a folder
    std::string heading;
  };
  const Case cases[] = {
      {"empty file", "", standard},
      {"byte-order mark", "\xEF\xBB\xBF[nev]\r\ntite=" + G("带标记") + "\r\n", G("带标记")},
      {"huge line first", std::string(4 << 20, ';') + "\n[nev]\ntite=" + G("长行后") + "\n",
       G("长行后")},
      {"huge heading", "[nev]\ntite=" + std::string(1 << 20, 'H') + "\n",
       std::string(1 << 20, 'H')},
      {"a folder", "/", standard},
  };
  platform::Window& choice = OpenBankChoice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(tmp.File("config.ini"));
    if (c.ini == "/")
      std::filesystem::create_directory(tmp.File("config.ini"));
    else
      platform::WriteFileBytes(tmp.File("config.ini"), c.ini);
    platform::Window* entry = EnterSystem(choice);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->Text("标签2") == c.heading) << entry->Text("标签2").size();
    entry->Close();
    platform::DispatchPendingMessages();
  }
}

// Numbers and identities typed with quotes, semicolons, full-width digits or at length
// are kept as typed and never reach a statement.
TEST_F(BadBankEntry, OddNumbersAndIdentitiesAreKeptAsTyped) {
  testing_support::MakeBank(Bank("a.db"), "驾驶理论", testing_support::GenerateQuestions(6));
  const std::string before = testing_support::QueryOne(
      Bank("a.db"), "SELECT group_concat(id||Title||Answer||error, '|') FROM KS_SJTK");
  const std::string numbers[] = {"1'; DELETE FROM KS_SJTK; --", G("８０６４０２"),
                                 std::string(5000, '9'), "\"x\";'y'"};
  for (const std::string& number : numbers) {
    SCOPED_TRACE(number.substr(0, 30));
    platform::Window& choice = OpenBankChoice();
    Click(choice, "单选框3");
    choice.SetText("编辑框1", G("２;'"));  // a count in full-width digits, and more
    boxes.clear();
    EXPECT_EQ(ChooseAndEnter(choice, "驾驶理论", number), nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(app::UserNumber == number);
    EXPECT_EQ(app::Questions->size(), 2u);
    // -1: no main window; 0: it ended the program.
    EXPECT_LE(testing_support::CloseAllWindows(), 0);
  }
  EXPECT_EQ(testing_support::QueryOne(
                Bank("a.db"), "SELECT group_concat(id||Title||Answer||error, '|') FROM KS_SJTK"),
            before);
}

// The program starts, lists its banks and loads questions from a run directory it cannot
// write to: only its skin engine file is missing then.
TEST_F(BadBankEntry, StartsFromAReadOnlyRunDirectory) {
  testing_support::MakeBank(Bank("题库.db"), "只读目录", testing_support::GenerateQuestions(6));
  chmod(tmp.path().c_str(), 0555);
  chmod((tmp.path() + "/db").c_str(), 0555);
  chmod(Bank("题库.db").c_str(), 0444);
  testing_support::PermissionsEnforced permissions;
  if (!permissions.enforced()) GTEST_SKIP() << "file permissions cannot be made to hold here";
  std::size_t loaded = 0;
  std::string title;
  EXPECT_EQ(RunProgram([&](platform::Window& choice) {
              platform::Window* entry = EnterSystem(choice);
              title = choice.Text("组合框1");
              if (entry) EnterExam(*entry, "1");
              loaded = app::Questions->size();
            }),
            0);
  EXPECT_EQ(title, G("只读目录"));
  EXPECT_EQ(loaded, 2u);
  EXPECT_FALSE(platform::FileExists(tmp.File(app::kSkinEngineFile)));
}

}  // namespace
