/*
 * Tests the helpers in app/file_search: MatchesWildcard, FindFiles and the text-array sort and
 * reverse. The wildcard cases show letter case is ignored, "?" takes exactly one character and "*"
 * may take none. FindFiles replaces the list's old contents and returns how many names it holds;
 * its flags, in order, give full paths, a sorted list and recursion. With recursion, names already
 * in the list are kept and counted, and linked folders are never entered while linked files are
 * listed. A missing folder gives 0 and an empty list.
 */
#include "app/file_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/core/files.h"
#include "support/test_support.h"

namespace {

using V = std::vector<std::string>;

// Compares results whose order FindFiles does not fix.
V Sorted(V v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(FileSearch, WildcardsFollowTheOldRules) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"a.db", "*.db", true},  {"A.DB", "*.db", true},   {"a.dbx", "*.db", false},
      {"readme", "*.*", true}, {"a.b.db", "*.db", true}, {"ab.db", "?.db", false},
      {"a.db", "?.db", true},  {"x", "*", true},         {".db", "*.db", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.pattern);
    EXPECT_EQ(app::MatchesWildcard(c.name, c.pattern), c.match);
  }
  // The non-ASCII name matches because "?*" needs only one character, and the upper-case extension
  // because letter case is ignored.
  EXPECT_TRUE(app::MatchesWildcard(testing_support::G("题库.DB"), "?*.db"));
}

TEST(FileSearch, FindsFilesWithPathsSortsAndRecurses) {
  testing_support::TempDir tmp;
  const std::string dir = tmp.path();
  for (const char* f : {"b.db", "a.db", "c.txt"}) platform::WriteFileBytes(dir + "/" + f, "x");
  ::mkdir((dir + "/folder.db").c_str(), 0700);
  ::mkdir((dir + "/sub").c_str(), 0700);
  platform::WriteFileBytes(dir + "/sub/d.db", "x");

  V list{"old"};
  // The trailing "/" is not doubled in the full paths, and the folder named folder.db is not
  // listed.
  EXPECT_EQ(app::FindFiles(dir + "/", "*.db", list, true), 2);
  EXPECT_EQ(Sorted(list), (V{dir + "/a.db", dir + "/b.db"}));  // no doubled separator

  EXPECT_EQ(app::FindFiles(dir, "*.db", list), 2);
  EXPECT_EQ(Sorted(list), (V{"a.db", "b.db"}));

  EXPECT_EQ(app::FindFiles(dir, "*.db", list, false, true), 2);
  EXPECT_EQ(list, (V{"a.db", "b.db"}));

  list = {"x1", "x2", "x3"};
  // Recursion reaches sub/d.db and keeps the three names already in the list, sorting all six
  // together.
  EXPECT_EQ(app::FindFiles(dir, "*.db", list, false, true, true), 6);
  EXPECT_EQ(list, (V{"a.db", "b.db", "d.db", "x1", "x2", "x3"}));

  EXPECT_EQ(app::FindFiles(dir + "/missing", "*.*", list), 0);
  EXPECT_TRUE(list.empty());
}

TEST(FileSearch, RecursionNeverEntersALinkedFolder) {
  testing_support::TempDir tmp;
  const std::string dir = tmp.path() + "/banks";
  ::mkdir(dir.c_str(), 0700);
  platform::WriteFileBytes(dir + "/a.db", "x");
  ::mkdir((dir + "/sub").c_str(), 0700);
  platform::WriteFileBytes(dir + "/sub/b.db", "x");
  // Following this link would lead back to the starting folder again and again.
  ASSERT_EQ(::symlink(dir.c_str(), (dir + "/sub/back").c_str()), 0);  // to an ancestor
  ASSERT_EQ(::symlink((dir + "/a.db").c_str(), (dir + "/link.db").c_str()), 0);

  V list;
  // Three names: a.db, the link to it and sub/b.db; the link back to the ancestor is not entered.
  EXPECT_EQ(app::FindFiles(dir, "*.db", list, true, false, true), 3);
  EXPECT_EQ(Sorted(list), (V{dir + "/a.db", dir + "/link.db", dir + "/sub/b.db"}));

  // A link to a folder elsewhere is not entered either.
  const std::string other = tmp.path() + "/other";
  ::mkdir(other.c_str(), 0700);
  ASSERT_EQ(::symlink((dir + "/sub").c_str(), (other + "/side").c_str()), 0);
  list.clear();
  // The only entry is a link to a folder, so nothing is found.
  EXPECT_EQ(app::FindFiles(other, "*.db", list, true, false, true), 0);
}

TEST(FileSearch, SortAndReverse) {
  struct Case {
    const char* name;
    V in;
    bool descending;
    V out;
  };
  const Case cases[] = {
      {"three", {"b", "a", "c"}, false, {"a", "b", "c"}},
      {"descending", {"b", "a", "c"}, true, {"c", "b", "a"}},
      {"equal texts kept", {"b", "a", "b", "a"}, false, {"a", "a", "b", "b"}},
      {"bisection",
       {"a", "z", "m", "c", "x", "e", "b", "y", "d"},
       false,
       {"a", "b", "c", "d", "e", "m", "x", "y", "z"}},
      {"letter case", {"B", "a", "b", "A"}, false, {"a", "A", "b", "B"}},
      {"empty", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    V list = c.in;
    app::SortTextArray(list, c.descending);
    EXPECT_EQ(list, c.out);
  }
  V one{"x"};
  // A one-item array is left as it is.
  app::ReverseTextArray(one);
  EXPECT_EQ(one, V{"x"});
}

}  // namespace
