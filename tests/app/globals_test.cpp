/*
 * Checks that OnProgramExit undoes SetUpGlobals completely: the containers and shared database
 * objects become null, every listed text is emptied and each number is zeroed. A second
 * SetUpGlobals then starts from empty containers.
 */
#include <gtest/gtest.h>

#include "app/globals.h"
#include "database/db_kind.h"

namespace {

// A second start in the same process (as every test fixture makes) must find nothing of
// the first one: the exit routine releases the containers and resets every value.
TEST(Globals, ExitLeavesNothingForTheNextStart) {
  app::SetUpGlobals();
  app::Questions->push_back({});
  app::BankList->push_back({"a.db", "A"});
  app::UserNumber = std::string("806402");
  app::UserIdentity = std::string("X");
  app::RunDirectory = std::string("/tmp");
  app::ShownCorrectAnswer = std::string("A");
  app::ShownQuestionId = std::string("1");
  app::ShownQuestionType = std::string("0");
  // Seven stands for any nonzero value, so a zero after exit shows each one was reset.
  std::int32_t* const numbers[] = {&app::LayoutCount,      &app::RandomOrder, &app::CurrentQuestion,
                                   &app::CurrentPage,      &app::PageCount,   &app::TimeLimitSeconds,
                                   &app::HoursLeft,        &app::MinutesLeft, &app::SecondsLeft};
  for (std::int32_t* n : numbers) *n = 7;
  app::OnProgramExit();

  EXPECT_EQ(app::Questions, nullptr);
  EXPECT_EQ(app::BankList, nullptr);
  EXPECT_EQ(app::SharedConnection, nullptr);
  EXPECT_EQ(app::SharedRecordset, nullptr);
  EXPECT_EQ(db::SharedSqliteDatabase, nullptr);
  for (const std::string* text : {&app::UserNumber, &app::UserIdentity, &app::RunDirectory,
                                  &app::ShownCorrectAnswer, &app::ShownQuestionId,
                                  &app::ShownQuestionType}) {
    EXPECT_EQ(*text, "");
  }
  for (std::int32_t* n : numbers) EXPECT_EQ(*n, 0);

  // The second set-up makes new empty containers, and the test exits again so no state is left for
  // later tests.
  app::SetUpGlobals();
  EXPECT_TRUE(app::Questions->empty());
  EXPECT_TRUE(app::BankList->empty());
  app::OnProgramExit();
}

}  // namespace
