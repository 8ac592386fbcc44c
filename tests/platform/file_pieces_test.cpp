/*
 * Checks the piecewise file writer and the file reader. A kReplacing writer puts its bytes in a
 * side file named after the target plus ".part", and they reach the target only when Finish
 * succeeds; abandoning it, dropping it or a failed write all leave the older file whole with no
 * part file beside it. A kWhole writer writes its pieces straight to its own path. A reader keeps
 * reading the file it opened, even after that name has been removed and given to a new file.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/files.h"
#include "support/test_support.h"

using testing_support::G;
using testing_support::TempDir;

namespace {

TEST(Files, WritersInPiecesReplaceWholeOrNotAtAll) {
  TempDir dir;
  const std::string target = G(dir.File("结果.htm"));
  auto read = [](const std::string& path) {
    std::string bytes;
    platform::ReadFileBytes(path, bytes);
    return bytes;
  };
  // The older file is 5000 bytes, longer than any new content, so a replacement that kept the old
  // length would leave trailing 'o' bytes behind.
  ASSERT_TRUE(platform::WriteFileBytes(target, std::string(5000, 'o')));
  {
    // Given up (or dropped) half-way: the older file stays whole, no part is left.
    platform::FileWriter writer(target, platform::FileWriter::kReplacing);
    writer.Write("new ");
    EXPECT_TRUE(platform::FileExists(target + ".part"));
    writer.Abandon();
    // Once Abandon has been called, Finish reports failure and does not move the part file into
    // place.
    EXPECT_FALSE(writer.Finish());
  }
  { platform::FileWriter(target, platform::FileWriter::kReplacing).Write("dropped"); }
  EXPECT_EQ(read(target), std::string(5000, 'o'));
  EXPECT_FALSE(platform::FileExists(target + ".part"));

  platform::FileWriter replacing(target, platform::FileWriter::kReplacing);
  replacing.Write("\xB5\xC3");
  replacing.Write("\xB7\xD6");
  EXPECT_EQ(read(target), std::string(5000, 'o'));  // not before Finish
  ASSERT_TRUE(replacing.Finish());
  EXPECT_EQ(read(target), "\xB5\xC3\xB7\xD6");
  EXPECT_FALSE(platform::FileExists(target + ".part"));

  platform::FileWriter whole(G(dir.File("temp.htm")), platform::FileWriter::kWhole);
  whole.Write("ab");
  whole.Write("cd");
  ASSERT_TRUE(whole.Finish());
  EXPECT_EQ(read(G(dir.File("temp.htm"))), "abcd");

  // A folder that does not exist makes the writer bad from the start; Write and Finish must then
  // fail quietly.
  platform::FileWriter missing(G(dir.File("no/such/folder/x")), platform::FileWriter::kReplacing);
  EXPECT_FALSE(missing.Good());
  missing.Write("x");
  EXPECT_FALSE(missing.Finish());
  // A write that fails sticks: the file is reported unwritten.
  platform::FileWriter full("/dev/full", platform::FileWriter::kWhole);
  // Guarded because /dev/full may not open everywhere; where it opens, writes to it fail, and that
  // failure must stay reported.
  if (full.Good()) {
    full.Write("x");
    EXPECT_FALSE(full.Good());
    EXPECT_FALSE(full.Finish());
  }
}

TEST(Files, AReaderKeepsReadingTheFileItOpened) {
  TempDir dir;
  const std::string path = G(dir.File("temp.htm"));
  ASSERT_TRUE(platform::WriteFileBytes(path, "0123456789"));
  platform::FileReader reader(path);
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.Read(2, 3), "234");
  // Read(offset, count) is clamped at the file's end: from offset 8 of 10 bytes only 2 remain.
  EXPECT_EQ(reader.Read(8, 5), "89");  // cut at the end
  EXPECT_EQ(reader.Read(20, 5), "");
  EXPECT_EQ(reader.ReadToEnd(7), "789");
  EXPECT_EQ(reader.ReadToEnd(10), "");
  // Its name removed and given to another file: still the bytes first opened.
  ASSERT_TRUE(platform::RemoveFile(path));
  ASSERT_TRUE(platform::WriteFileBytes(path, "other"));
  // The reader still holds the handle it opened, so it returns the removed file's ten bytes, not
  // "other".
  EXPECT_EQ(reader.ReadToEnd(0), "0123456789");

  platform::FileReader missing(G(dir.File("missing.htm")));
  EXPECT_FALSE(missing.IsOpen());
  // An unopened reader answers every read with an empty string.
  EXPECT_EQ(missing.Read(0, 4), "");
  EXPECT_EQ(missing.ReadToEnd(0), "");
}

}  // namespace
