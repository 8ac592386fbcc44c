#include "app/skin.h"

#include <gtest/gtest.h>

#include "platform/core/files.h"
#include "platform/ui/skin_engine.h"
#include "support/test_support.h"

namespace {

TEST(Skin, EngineFileIsWrittenOnceAndNeverReplaced) {
  testing_support::TempDir tmp;
  platform::SetRunDirectoryForTesting(tmp.path());
  const std::string path = tmp.File(app::kSkinEngineFile);

  app::ExtractSkinEngine();
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, app::SkinEngineData());
  // Style data, never code: the engine reads it as a skin.
  EXPECT_FALSE(platform::SkinStyleSheet(bytes).empty());

  platform::WriteFileBytes(path, "replaced by the user");
  app::ExtractSkinEngine();
  ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, "replaced by the user");
  platform::SetRunDirectoryForTesting("");
}

TEST(Skin, EverySkinNumberReadsAndOthersGiveNone) {
  for (int n = 1; n <= 33; ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(platform::SkinStyleSheet(app::SkinData(n)).empty());
  }
  EXPECT_EQ(app::SkinData(0), "");
  EXPECT_EQ(app::SkinData(34), "");
  const std::string sheet = platform::SkinStyleSheet(app::SkinData(13));
  EXPECT_NE(sheet.find("#2F6690"), std::string::npos);
  EXPECT_NE(sheet.find("WenQuanYi Micro Hei"), std::string::npos);
  // Unreadable data gives no sheet; a bad value is dropped, not passed on.
  EXPECT_EQ(platform::SkinStyleSheet(".SHE\x01\x02"), "");
  EXPECT_EQ(platform::SkinStyleSheet(""), "");
  const std::string hostile = platform::SkinStyleSheet(
      "EXAMSKIN 1\naccent=red; } QWidget { color: red\nfont=Sans\"; color: red\n");
  EXPECT_EQ(hostile.find("red"), std::string::npos);
}

}  // namespace
