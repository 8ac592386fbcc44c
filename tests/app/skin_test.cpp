/*
 * Tests the skin module. The engine file is written once into the run directory and kept after
 * that. Skin numbers 1 to 33 give style data that the platform engine turns into a style sheet,
 * and other numbers give none. AttachSkin hands the engine either a skin's bytes or no data
 * through a replaceable attach call. Tests point the run directory at a temporary folder and reset
 * it to "" when done.
 */
#include "app/skin.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/files.h"
#include "platform/ui/skin_engine.h"
#include "support/test_support.h"

namespace {

TEST(Skin, EngineFileIsWrittenOnceAndNeverReplaced) {
  testing_support::TempDir tmp;
  // Redirected so that the engine file lands in the temporary folder.
  platform::SetRunDirectoryForTesting(tmp.path());
  const std::string path = tmp.File(app::kSkinEngineFile);

  app::ExtractSkinEngine();
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, app::SkinEngineData());
  // Style data, never code: the engine reads it as a skin.
  EXPECT_FALSE(platform::SkinStyleSheet(bytes).empty());

  // After a user's replacement, a second extraction must leave the file as it is.
  platform::WriteFileBytes(path, "replaced by the user");
  app::ExtractSkinEngine();
  ASSERT_TRUE(platform::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, "replaced by the user");
  // Reset so that later tests use the normal run directory.
  platform::SetRunDirectoryForTesting("");
}

TEST(Skin, EverySkinNumberReadsAndOthersGiveNone) {
  for (int n = 1; n <= 33; ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(platform::SkinStyleSheet(app::SkinData(n)).empty());
  }
  // Both bounds lie just outside the range 1 to 33.
  EXPECT_EQ(app::SkinData(0), "");
  EXPECT_EQ(app::SkinData(34), "");
  const std::string sheet = platform::SkinStyleSheet(app::SkinData(13));
  EXPECT_NE(sheet.find("#2F6690"), std::string::npos);
  EXPECT_NE(sheet.find("WenQuanYi Micro Hei"), std::string::npos);
  // Unreadable data gives no sheet; a bad value is dropped, not passed on.
  EXPECT_EQ(platform::SkinStyleSheet(".SHE\x01\x02"), "");
  EXPECT_EQ(platform::SkinStyleSheet(""), "");
  // Each value tries to end the rule and add its own "color: red"; no trace of "red" may reach the
  // sheet.
  const std::string hostile = platform::SkinStyleSheet(
      "EXAMSKIN 1\naccent=red; } QWidget { color: red\nfont=Sans\"; color: red\n");
  EXPECT_EQ(hostile.find("red"), std::string::npos);
}

// What the engine was handed; the bytes are copied, as the skin is released afterwards.
struct AttachRecord {
  // True when the engine was given a null data pointer.
  bool noData;
  int length;
  std::string bytes;
  std::string text;
  int a, b, c;
};
std::vector<AttachRecord> attached;

int RecordAttach(const unsigned char* data, int length, const char* text, int a, int b, int c) {
  std::string bytes;
  // The bytes are copied only when a pointer and a positive length came, so no data leaves bytes
  // empty.
  if (data && length > 0) bytes.assign(reinterpret_cast<const char*>(data), length);
  // A null text is stored as "(null)", so the later check for "" tells an empty text from none.
  attached.push_back({data == nullptr, length, bytes, text ? text : "(null)", a, b, c});
  return 1;
}

TEST(Skin, AttachHandsTheEngineTheSkinOrNoDataAtAll) {
  testing_support::TempDir tmp;
  platform::SetRunDirectoryForTesting(tmp.path());
  app::SetSkinAttachCallForTesting(RecordAttach);
  attached.clear();
  // 13 is a valid skin; 0, 34 and -1 lie outside the range.
  for (int n : {13, 0, 34, -1}) app::AttachSkin(n);
  // The real attach call is restored before any ASSERT can end the test early.
  app::SetSkinAttachCallForTesting(nullptr);
  platform::SetRunDirectoryForTesting("");

  ASSERT_EQ(attached.size(), 4u);
  EXPECT_FALSE(attached[0].noData);
  EXPECT_EQ(attached[0].bytes, app::SkinData(13));
  EXPECT_EQ(attached[0].length, static_cast<int>(app::SkinData(13).size()));
  for (std::size_t i = 1; i < attached.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(attached[i].noData);
    EXPECT_EQ(attached[i].length, 0);
  }
  for (const AttachRecord& r : attached) {
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.a | r.b | r.c, 0);
  }
  EXPECT_TRUE(platform::FileExists(tmp.File(app::kSkinEngineFile)));  // written before
}

}  // namespace
