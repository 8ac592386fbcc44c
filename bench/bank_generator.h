// Generated question banks of any size for benchmarks and tests: realistic Chinese texts of
// the three question types, written through the SQLite API in the bank file layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bank_generator {

// One generated question, texts in UTF-8 as they are stored in a bank file.
struct Question {
  int id = 0;
  std::string title;
  std::string tmnr;    // the options joined by "|"
  std::string answer;  // "√"/"×" for true/false, letters in order for choices
  int did = 0;         // number of options
  int type = 0;        // 0 single choice, 1 multiple choice, 2 true/false
  int error = 0;       // 1 for a favourite
};

// n questions with ids 1..n. The same n and seed always give the same questions.
std::vector<Question> Generate(int n, std::uint32_t seed = 1);

// Writes a bank file (UTF-8 path, replaced when it exists) with a config table holding the
// ("name", title) row (none when `title` is empty) and KS_SJTK holding `questions`, in one
// transaction. False on failure.
bool WriteBank(const std::string& path, const std::string& title,
               const std::vector<Question>& questions);

// A folder under the system's temporary folder that keeps generated banks between runs.
std::string CacheFolder();

// The path of a cached bank of n questions, generated on first use.
std::string CachedBank(int n);

// A cached folder holding `files` banks of `questions` questions each ("bank001.db", ...),
// generated on first use. Returns the folder (no trailing separator).
std::string CachedBankFolder(int files, int questions);

}  // namespace bank_generator
