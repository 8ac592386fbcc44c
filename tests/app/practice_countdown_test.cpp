/*
 * Drives the practice window's countdown and its favourite flag. The countdown is stepped by
 * calling app::CountdownTick directly, and the time label is checked against worked values. It is
 * stopped by StopCountdown or by closing the window. PracticeFavourites builds a three-question
 * bank file whose second question is already flagged, opens it through the shared connection and
 * mirrors it in app::Questions. Pressing 透明标签13 then toggles the flag, and each test checks the
 * label, the in-memory error field, the error column in the file and any message box.
 */
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "database/db_kind.h"
#include "platform/ui/test_input.h"
#include "practice_fixture.h"

namespace {

using platform::test_input::Click;
using platform::test_input::PressMouse;
using namespace practice_testing;
using testing_support::QueryOne;

class PracticeCountdown : public PracticeFixture {};

TEST_F(PracticeCountdown, TickByTick) {
  LoadGenerated(2);
  platform::Window& w = Open();
  EXPECT_EQ(app::HoursLeft, 1);
  EXPECT_EQ(app::MinutesLeft, 0);
  EXPECT_EQ(app::SecondsLeft, 0);
  // After tick n the label reads one hour less n seconds as h:mm:ss. Tick 61 leaves 3539 s =
  // 0:58:59 and tick 3293 leaves 307 s = 0:05:07; only the first tick leaves it empty.
  const std::map<int, std::string> expected = {
      {1, ""},           {2, "0:59:58"},    {61, "0:58:59"},
      {3293, "0:05:07"}, {3591, "0:00:09"}, {3600, "0:00:00"},
  };
  for (int tick = 1; tick <= 3600; ++tick) {
    // The assertion stops at the first tick where the countdown has already ended, so it must keep
    // running through all 3600 ticks.
    ASSERT_TRUE(app::CountdownRunning(w)) << tick;
    app::CountdownTick(w);
    auto it = expected.find(tick);
    if (it != expected.end()) {
      EXPECT_EQ(w.Text("时间"), it->second) << "tick " << tick;
    }
  }
  EXPECT_FALSE(app::CountdownRunning(w));
  // Time is up: only the countdown stopped.
  Click(w, "下一题");
  EXPECT_EQ(app::CurrentQuestion, 2);
  EXPECT_EQ(w.Text("时间"), "0:00:00");
}

TEST_F(PracticeCountdown, StoppedByHandInAndClosing) {
  LoadGenerated(2);
  platform::Window& w = Open();
  app::CountdownTick(w);
  app::CountdownTick(w);
  app::StopCountdown(w);
  EXPECT_FALSE(app::CountdownRunning(w));
  app::StopCountdown(w);  // a stopped countdown stays stopped
  EXPECT_EQ(w.Text("时间"), "0:59:58");
  w.Close();
  // A fresh window restarts the countdown, and closing that window stops it.
  platform::Window& other = Open();
  EXPECT_TRUE(app::CountdownRunning(other));
  other.Close();
  EXPECT_FALSE(app::CountdownRunning(other));
}

class PracticeFavourites : public PracticeFixture {
 protected:
  void SetUp() override {
    PracticeFixture::SetUp();
    bank = dir.File("bank.db");
    auto questions = testing_support::GenerateQuestions(3);
    // Question 2 starts flagged, so exactly one row has error=1 before any press.
    questions[1].error = 1;
    testing_support::MakeBank(bank, "bank", questions);
    ASSERT_TRUE(app::SharedConnection->Open(bank, db::DbKindSqlite));
    // The in-memory list comes from the same generated questions, so ids and flags match the file.
    for (const auto& q : questions) app::Questions->push_back(Record(q));
  }

  std::string FlagInFile(int id) {
    // Reads the flag straight from the file, so it sees what was written rather than the in-memory
    // copy.
    return QueryOne(bank, "SELECT error FROM KS_SJTK WHERE id=" + std::to_string(id));
  }

  std::string bank;
};

TEST_F(PracticeFavourites, ToggleWritesTheBank) {
  platform::Window& w = Open();
  EXPECT_EQ(w.Text("透明标签13"), G("☆未收藏（点击收藏）"));
  PressMouse(w, "透明标签13");
  EXPECT_EQ(w.Text("透明标签13"), G("★已收藏（点击取消）"));
  EXPECT_EQ((*app::Questions)[0].error, "1");
  EXPECT_EQ(FlagInFile(1), "1");
  // Two rows: question 1 just flagged plus question 2 from SetUp.
  EXPECT_EQ(QueryOne(bank, "SELECT COUNT(*) FROM KS_SJTK WHERE error=1"), "2");
  PressMouse(w, "透明标签13");
  EXPECT_EQ(w.Text("透明标签13"), G("☆未收藏（点击收藏）"));
  EXPECT_EQ((*app::Questions)[0].error, "0");
  EXPECT_EQ(FlagInFile(1), "0");

  Click(w, "下一题");
  EXPECT_EQ(w.Text("透明标签13"), G("★已收藏（点击取消）"));
  PressMouse(w, "透明标签13");
  // Unflagging question 2 writes only its own row; question 3 stays 0.
  EXPECT_EQ(FlagInFile(2), "0");
  EXPECT_EQ(FlagInFile(3), "0");
  // The flag is kept with the question: shown again, it reads the same.
  Click(w, "下一题");
  Click(w, "上一题");
  EXPECT_EQ(w.Text("透明标签13"), G("☆未收藏（点击收藏）"));
  // None of these presses raised a message box.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PracticeFavourites, EmptyFlagCountsAsFavourite) {
  (*app::Questions)[0].error = "";
  platform::Window& w = Open();
  EXPECT_EQ(w.Text("透明标签13"), G("★已收藏（点击取消）"));
  testing_support::ExecuteOn(bank, "UPDATE KS_SJTK SET error=1 WHERE id=1");
  PressMouse(w, "透明标签13");
  EXPECT_EQ(FlagInFile(1), "0");
  EXPECT_EQ((*app::Questions)[0].error, "0");
}

TEST_F(PracticeFavourites, IdIsQuotedAsAValue) {
  (*app::Questions)[0].id = "1') OR ('1'='1";
  platform::Window& w = Open();
  // The id holds quotes and an OR clause but must be matched as one whole value. No row has it, so
  // the failure box appears and the single flag from SetUp is all that stays set.
  PressMouse(w, "透明标签13");
  // No row has that id: nothing in the file changes.
  EXPECT_EQ(QueryOne(bank, "SELECT COUNT(*) FROM KS_SJTK WHERE error=1"), "1");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, G("收藏失败，题库中找不到这道题！"));
}

// Another program deleted the shown question from the bank: no flag was written, so the
// screen claims none.
TEST_F(PracticeFavourites, AQuestionGoneFromTheBankKeepsFlagAndLabel) {
  platform::Window& w = Open();
  testing_support::ExecuteOn(bank, "DELETE FROM KS_SJTK WHERE id=1");
  PressMouse(w, "透明标签13");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], IsBox("收藏失败，题库中找不到这道题！", 16, "错误："));
  EXPECT_EQ(w.Text("透明标签13"), G("☆未收藏（点击收藏）"));
  EXPECT_EQ((*app::Questions)[0].error, "0");
  EXPECT_EQ(QueryOne(bank, "SELECT COUNT(*) FROM KS_SJTK WHERE error=1"), "1");
}

// Ids of a text column that read as the same number, or as none, are different questions.
TEST_F(PracticeFavourites, IdsThatAreNotPlainNumbersMarkOnlyTheirOwnQuestion) {
  // Rows 1 and 0 are in the table but not in the question list. Compared as numbers, "007" and "
  // 7" would read as 7, "1x" as 1 and "" as 0, hitting a decoy or each other.
  const std::vector<std::string> decoys = {"1", "0"};
  const std::vector<std::string> ids = {"7", "1x", "a'b", "007", " 7", ""};
  testing_support::ExecuteOn(bank, "DROP TABLE KS_SJTK");
  testing_support::ExecuteOn(bank,
                             "CREATE TABLE KS_SJTK (id TEXT, Title TEXT, Tmnr TEXT, Answer TEXT, "
                             "did INTEGER, type INTEGER, error INTEGER)");
  // Doubles single quotes to form an SQL string literal. It is used both for the inserts and to
  // build the expected quote(id) list.
  auto quote = [](const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
  };
  app::Questions->clear();
  for (const auto* list : {&decoys, &ids}) {
    for (const std::string& id : *list) {
      testing_support::ExecuteOn(
          bank, "INSERT INTO KS_SJTK VALUES (" + quote(id) + ", 'q', 'a|b', 'A', 2, 0, 0)");
      if (list == &ids) app::Questions->push_back(Record(id, "0", "2", "a|b", "A"));
    }
  }
  platform::Window& w = Open();
  std::string marked;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    SCOPED_TRACE("[" + ids[k] + "]");
    if (k > 0) Click(w, "下一题");
    ASSERT_EQ(app::ShownQuestionId, ids[k]);
    PressMouse(w, "透明标签13");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(w.Text("透明标签13"), G("★已收藏（点击取消）"));
    if (!marked.empty()) marked += ';';
    marked += quote(ids[k]);
    // After press k the flagged rows must be exactly the first k ids, quoted and joined by ';',
    // with neither decoy among them.
    EXPECT_EQ(QueryOne(bank, "SELECT group_concat(quote(id), ';') FROM KS_SJTK WHERE error=1"),
              marked);
  }
}

// Makes the bank unwritable for this process. Permissions do not bind the superuser, so
// then the file's header says its format may only be read, which SQLite honours.
void MakeReadOnly(const std::string& path) {
  if (geteuid() == 0) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(18);  // the write version of the file format
    file.put(static_cast<char>(3));
  }
  // chmod runs for every user; for the superuser the header byte is what stops the writes.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
}

TEST_F(PracticeFavourites, ReadOnlyBankKeepsFlagAndLabel) {
  MakeReadOnly(bank);
  // Reopened after the change so the connection works on the read-only file.
  ASSERT_TRUE(app::SharedConnection->Open(bank, db::DbKindSqlite));
  platform::Window& w = Open();
  PressMouse(w, "透明标签13");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], IsBox("收藏失败，题库文件无法写入！", 16, "错误："));
  EXPECT_EQ(w.Text("透明标签13"), G("☆未收藏（点击收藏）"));
  EXPECT_EQ((*app::Questions)[0].error, "0");
  EXPECT_EQ(FlagInFile(1), "0");
}

TEST_F(PracticeFavourites, LockedBankKeepsFlagAndLabel) {
  platform::Window& w = Open();
  Click(w, "下一题");
  // Another program holds the bank locked for writing.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(bank.c_str(), &other), SQLITE_OK);
  // An exclusive transaction on a second connection keeps the window's write from going through
  // until the ROLLBACK.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  PressMouse(w, "透明标签13");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, G("收藏失败，题库文件无法写入！"));
  // The failed write leaves question 2 flagged as SetUp made it: on screen, in memory and in the
  // file.
  EXPECT_EQ(w.Text("透明标签13"), G("★已收藏（点击取消）"));
  EXPECT_EQ((*app::Questions)[1].error, "1");
  EXPECT_EQ(FlagInFile(2), "1");
  // Once the lock is gone the same click works.
  PressMouse(w, "透明标签13");
  EXPECT_EQ(FlagInFile(2), "0");
}

}  // namespace
