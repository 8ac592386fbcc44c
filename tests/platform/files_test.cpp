/*
 * Tests the file helpers, the ini reader, the desktop-folder lookup and the text converters.
 * ReadIniString is driven through a table of file contents that all return the default or one
 * expected value. Whole writes and replacing writes are checked against a longer older file and a
 * missing folder. The converter tests run every case twice, so each case also follows the broken
 * texts of the round before.
 */
#include "platform/core/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/text.h"
#include "support/test_support.h"

using testing_support::G;
using testing_support::TempDir;

namespace {

// Writes raw bytes with a plain binary stream, so each case's content is exactly what it sets,
// independent of the helpers under test.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Ini, PrivateProfileRules) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string content;
    std::string expected;
  };
  // The sizes are in MiB. 8 << 20 puts an 8 MiB line before the section. 4 << 20 is a 4 MiB value
  // that must come back whole. 1 << 20 is a section line whose bracket never closes, so the key
  // after it belongs to no section named "nev".
  const Case cases[] = {
      {"plain", "[nev]\ntite=Exam\n", "Exam"},
      {"letter case and blanks", "[NEV]\r\n  TITE =  \"  Quoted \"  \r\n", "  Quoted "},
      {"first match wins", "[nev]\ntite=one\ntite=two\n[nev]\ntite=three\n", "one"},
      {"other section", "[other]\ntite=x\n", "default"},
      {"GBK bytes pass unchanged", "[nev]\ntite=" + G("驾驶理论") + "\n", G("驾驶理论")},
      {"byte-order mark", "\xEF\xBB\xBF[nev]\ntite=bom\n", "bom"},
      {"empty file", "", "default"},
      {"huge line before", std::string(8 << 20, 'x') + "\n[nev]\ntite=after\n", "after"},
      {"huge value", "[nev]\ntite=" + std::string(4 << 20, 'v') + "\n", std::string(4 << 20, 'v')},
      {"huge section line", "[" + std::string(1 << 20, 'n') + "\ntite=x\n", "default"},
      {"no final line break", "[nev]\ntite=last", "last"},
      {"zero bytes and CR only", std::string("[nev]\0\rtite=a\n[nev]\ntite=b\n", 27), "b"},
  };
  // Every case rewrites the same config.ini, so each read sees only that case's bytes. The NUL
  // case needs its explicit length of 27 because a char literal would stop at the NUL. Its
  // expected "b" shows that a CR alone does not end the first line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(dir.File("config.ini"), c.content);
    EXPECT_EQ(platform::ReadIniString(dir.File("config.ini"), "nev", "tite", "default"),
              c.expected);
  }
  // A missing file yields the given default, here "d".
  EXPECT_EQ(platform::ReadIniString(dir.File("missing.ini"), "nev", "tite", "d"), "d");
  // A folder where the file should be.
  std::filesystem::create_directory(dir.File("folder.ini"));
  // A directory at the ini path also yields the default rather than an error.
  EXPECT_EQ(platform::ReadIniString(dir.File("folder.ini"), "nev", "tite", "d"), "d");
}

TEST(Files, ChineseNamesAndWholeWrites) {
  TempDir dir;
  const std::string gbkName = G(dir.File("做题结果.htm"));
  ASSERT_TRUE(platform::WriteFileBytes(gbkName, "long old content"));
  // Shorter content over longer: the read-back must be exactly "new", so the file was truncated.
  ASSERT_TRUE(platform::WriteFileBytes(gbkName, "new"));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(gbkName, bytes));
  EXPECT_EQ(bytes, "new");
  EXPECT_TRUE(platform::FileExists(gbkName));
  std::vector<platform::DirectoryEntry> entries;
  ASSERT_TRUE(platform::ListDirectory(G(dir.path()), entries));
  // Exactly one entry: the rewrites left no side file in the folder.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, G("做题结果.htm"));
  ASSERT_TRUE(platform::CopyFileReplacing(gbkName, G(dir.File("副本.htm"))));
  EXPECT_TRUE(platform::FileExists(G(dir.File("副本.htm"))));
  EXPECT_TRUE(platform::RemoveFile(gbkName));
  EXPECT_FALSE(platform::FileExists(gbkName));
  // Writing into a folder that does not exist reports failure.
  EXPECT_FALSE(platform::WriteFileBytes(G(dir.File("no/such/folder/x")), "x"));

  // Written whole over a longer older file, nothing left beside it.
  ASSERT_TRUE(platform::WriteFileBytes(G(dir.File("结果.htm")), std::string(5000, 'o')));
  // The replacing write over the 5000-byte file must leave exactly the four new bytes and no
  // ".part" file.
  ASSERT_TRUE(platform::WriteFileReplacing(G(dir.File("结果.htm")), "\xB5\xC3\xB7\xD6"));
  std::string written;
  ASSERT_TRUE(platform::ReadFileBytes(G(dir.File("结果.htm")), written));
  EXPECT_EQ(written, "\xB5\xC3\xB7\xD6");
  EXPECT_FALSE(platform::FileExists(G(dir.File("结果.htm.part"))));
  EXPECT_FALSE(platform::WriteFileReplacing(G(dir.File("no/such/folder/x")), "x"));
}

TEST(Files, DesktopDirectoryFollowsTheUserDirsFile) {
  TempDir dir;
  setenv("HOME", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.File("cfg").c_str(), 1);
  // With no user-dirs.dirs under XDG_CONFIG_HOME, the result falls back to Desktop under HOME.
  EXPECT_EQ(platform::DesktopDirectory(), G(dir.File("Desktop")));
  // The config folder has to exist first, because the plain stream in Write does not create
  // directories.
  std::system(("mkdir -p " + dir.File("cfg")).c_str());
  // Comment lines are skipped, and $HOME in XDG_DESKTOP_DIR is expanded to the HOME set above.
  Write(dir.File("cfg/user-dirs.dirs"), "# comment\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
  EXPECT_EQ(platform::DesktopDirectory(), G(dir.File("桌面")));
}

TEST(Text, GbkCharactersStayWhole) {
  EXPECT_EQ(platform::GbkToUtf16(G("啊。")), u"啊。");
  // A character outside GBK becomes a single "?", even though it takes two UTF-16 units.
  EXPECT_EQ(platform::Utf16ToGbk(u"中\U0001F600"), G("中") + "?");
  // GbkCharLength at offset 0 counts the two-byte sequence as one character of length 2 and a
  // plain ASCII byte as 1.
  EXPECT_EQ(platform::GbkCharLength("\xB0\xA1", 0), 2u);
  EXPECT_EQ(platform::GbkCharLength("a", 0), 1u);
}

TEST(Text, ConversionsStayRightAfterBrokenTextsInAnyOrder) {
  // Each direction reuses its converter: a text cut inside a character must not leave state
  // behind for the next text, and plain ASCII must come through byte for byte.
  struct Case {
    std::string gbk;
    std::string utf8;
  };
  const std::string nul("a\0b", 3);
  const Case cases[] = {
      {G("进入系统"), "进入系统"},
      {"\xB0", "?"},  // a lead byte with nothing after it
      {G("题") + "\xB0", "题?"},
      {"plain ASCII, 123\r\n\t", "plain ASCII, 123\r\n\t"},
      {nul, nul},
      {"\x80", "€"},
      {G("啊。"), "啊。"},
  };
  // Two rounds, so each case also runs after the cut characters of the earlier round; any state
  // left in a converter would show up here.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      EXPECT_EQ(platform::GbkToUtf8Text(c.gbk), c.utf8);
      // A "?" in the expected text means the input was lossy, so converting back cannot reproduce
      // it and is skipped.
      if (c.utf8.find('?') == std::string::npos) {
        EXPECT_EQ(platform::Utf8ToGbkText(c.utf8), c.gbk);
      }
      const std::u16string wide = platform::GbkToUtf16(c.gbk);
      // Through UTF-16 and back must give the same UTF-8 as the direct conversion.
      EXPECT_EQ(platform::GbkToUtf8Text(platform::Utf16ToGbk(wide)), c.utf8);
    }
  }
  // A UTF-8 sequence cut short becomes one "?", and the next call must still convert cleanly.
  EXPECT_EQ(platform::Utf8ToGbkText("\xE8\xBF"), "?");
  EXPECT_EQ(platform::Utf8ToGbkText("进入"), G("进入"));
}

}  // namespace
