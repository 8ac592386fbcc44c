#include <gtest/gtest.h>

#include "app/globals.h"
#include "database/db_kind.h"

namespace {

TEST(Globals, StartAndExitWithNothingLoaded) {
  app::SetUpGlobals();
  ASSERT_NE(app::BankList, nullptr);
  ASSERT_NE(app::Questions, nullptr);
  ASSERT_NE(db::SharedSqliteRecordset, nullptr);
  EXPECT_TRUE(app::Questions->empty());
  EXPECT_EQ(app::RunDirectory, "");
  app::UserNumber = "806402";
  app::OnProgramExit();
  EXPECT_EQ(app::Questions, nullptr);
  EXPECT_EQ(app::SharedConnection, nullptr);
  EXPECT_EQ(db::SharedSqliteDatabase, nullptr);
  EXPECT_EQ(app::UserNumber, "");
}

}  // namespace
