/*
 * Matches GBK file names against "*" and "?" patterns, orders text lists, and collects matching
 * files from folders. Names and patterns are first cut into whole characters with ASCII letters
 * folded to upper case, so a wildcard never lands inside a double-byte character. The sort inserts
 * each text into a growing sorted list using CompareTexts. FindFiles filters one folder's entries
 * through MatchesWildcard, can sort with SortTextArray, and calls itself on each subfolder,
 * appending to the same list.
 */
#include "app/file_search.h"

#include <cctype>

#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/ui/ui.h"

namespace app {
namespace {

// Only the bytes 'a'..'z' change; every other byte, including those of 0x80 and above, stays as it
// is.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string s) {
  for (char& c : s) c = Fold(c);
  return s;
}

// Characters of a GBK text as whole units, so that "?" takes one double-byte character.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    // Each element of the result is one whole character, so a pattern element and a name element
    // compare as units.
    const std::size_t n = platform::GbkCharLength(s, i);
    out.push_back(UpperAscii(s.substr(i, n)));
    i += n;
  }
  return out;
}

}  // namespace

bool MatchesWildcard(const std::string& name, const std::string& pattern) {
  // "*.*" is every name on the system this program came from, names without a dot too.
  if (pattern == "*.*" || pattern == "*") return true;
  const std::vector<std::string> n = Characters(name);
  const std::vector<std::string> p = Characters(pattern);
  // star is the pattern position of the last "*" seen, and mark is how far the name has been taken
  // up by it. For example, "AB.TXT" against "*.TXT" retries at name positions 0, 1 and 2 until "."
  // lines up, and then returns true.
  std::size_t i = 0, j = 0, star = std::string::npos, mark = 0;
  while (i < n.size()) {
    if (j < p.size() && (p[j] == "?" || p[j] == n[i])) {
      ++i;
      ++j;
    } else if (j < p.size() && p[j] == "*") {
      star = j++;
      mark = i;
    } else if (star != std::string::npos) {
      // On a mismatch after a "*", the star takes one more name character and the rest of the
      // pattern is tried again from just after it.
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == "*") ++j;
  return j == p.size();
}

int CompareTexts(const std::string& a, const std::string& b) {
  // Bytes are compared with case folded. If the common part is equal, the shorter text comes
  // first: "ab" comes before "ABC".
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(Fold(a[i]));
    const auto y = static_cast<unsigned char>(Fold(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Here the texts have equal length and equal folded bytes, so any differing byte is a letter
  // that differs only in case. The lower-case one sorts first, so "abc" comes before "ABC".
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) ? -1 : 1;
  }
  return 0;
}

void ReverseTextArray(std::vector<std::string>& list) {
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n / 2; ++i) std::swap(list[i], list[n - 1 - i]);
}

void SortTextArray(std::vector<std::string>& list, bool descending, bool caseSensitive) {
  std::vector<std::string> copy;
  // The texts are moved out, and the list is rebuilt one insertion at a time. Each insertion keeps
  // the list sorted.
  copy.swap(list);
  for (std::string& t : copy) {
    const std::size_t k = list.size();
    if (k == 0) {
      list.push_back(std::move(t));
      continue;
    }
    const int last = caseSensitive ? CompareTexts(t, list[k - 1])
                                   : CompareTexts(UpperAscii(t), UpperAscii(list[k - 1]));
    // A text not below the last one is appended, so equal texts keep their input order and an
    // already sorted input never reaches the bisection.
    if (last >= 0) {
      list.push_back(std::move(t));
      continue;
    }
    if (CompareTexts(t, list[0]) <= 0) {
      list.insert(list.begin(), std::move(t));
      continue;
    }
    // Bisection over 1-based positions lo..hi; mid ends next to the place of t.
    std::size_t lo = 1, hi = k, mid = (k + 1) / 2;
    while (hi - lo >= 2) {
      // On an exact match the loop stops, and at becomes mid-1, so t goes in just before the equal
      // text.
      if (t == list[mid - 1]) break;
      if (CompareTexts(t, list[mid - 1]) < 0)
        hi = mid;
      else
        lo = mid;
      mid = (hi + lo) / 2;
    }
    const std::size_t at = CompareTexts(t, list[mid - 1]) > 0 ? mid : mid - 1;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(t));
  }
  if (descending) ReverseTextArray(list);
}

int FindFiles(const std::string& directory, const std::string& pattern,
              std::vector<std::string>& list, bool withPath, bool sort, bool recurse) {
  if (!recurse) list.clear();
  std::string d = directory;
  if (d.empty() || d.back() != '/') d += '/';
  std::vector<platform::DirectoryEntry> entries;
  // A folder that cannot be listed adds nothing, and the list is returned unchanged.
  if (!platform::ListDirectory(d, entries)) return static_cast<int>(list.size());
  for (const platform::DirectoryEntry& e : entries) {
    if (e.isDirectory || !MatchesWildcard(e.name, pattern)) continue;
    list.push_back(withPath ? d + e.name : e.name);
    platform::DispatchPendingMessages();
  }
  // This sort covers the whole list, including texts that earlier levels added.
  if (sort) SortTextArray(list, false, true);
  if (recurse) {
    for (const platform::DirectoryEntry& e : entries) {
      // A linked folder is never entered: a link back to a folder above would list the
      // same files again at every level.
      if (!e.isDirectory || e.isLink) continue;
      // Passing true makes the subfolder call append to the list rather than clear it.
      FindFiles(d + e.name, pattern, list, withPath, sort, true);
      platform::DispatchPendingMessages();
    }
  }
  return static_cast<int>(list.size());
}

}  // namespace app
