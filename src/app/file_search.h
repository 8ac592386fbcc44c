// Routines over text lists: finding files by wildcard, sorting and reversing, and letting
// the user interface breathe during long loops.
#pragma once

#include <string>
#include <vector>

namespace app {

// Appends the files of `directory` that match `pattern` ("*" and "?", any letter case;
// "*.*" matches every name) to `list`, emptied first unless `recurse`. With `withPath`
// each text is the folder, a "/" when it does not end in one, and the name. `sort` sorts
// the whole list; `recurse` searches every subfolder too. Pending window messages are
// dispatched after every file and every subfolder. Returns the number of texts in the list.
int FindFiles(const std::string& directory, const std::string& pattern,
              std::vector<std::string>& list, bool withPath = false, bool sort = false,
              bool recurse = false);

// Insertion sort with a bisection search, ordered by CompareTexts.
void SortTextArray(std::vector<std::string>& list, bool descending = false,
                   bool caseSensitive = true);
void ReverseTextArray(std::vector<std::string>& list);

// Whether `name` matches the wildcard `pattern`, ignoring the letter case of ASCII letters.
bool MatchesWildcard(const std::string& name, const std::string& pattern);
// The ordering of texts for sorting: letters compare without their case first, a lower-case
// letter goes before its upper-case form on a tie, other bytes by value; <0, 0, >0.
int CompareTexts(const std::string& a, const std::string& b);

}  // namespace app
