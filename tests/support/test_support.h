// Fixtures shared by the test programs: a fresh temporary folder per test, bank files
// built through the SQLite API, GBK literals.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace testing_support {

// A temporary folder that is removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The folder (UTF-8 path as the system sees it; equal to its GBK form for ASCII paths).
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct BankQuestion {
  int id = 0;
  std::string title;   // UTF-8
  std::string tmnr;    // UTF-8, options joined by "|"
  std::string answer;  // UTF-8
  int did = 4;
  int type = 0;
  int error = 0;
};

// Creates a bank file (UTF-8 path, replaced when it exists) with tables config (one "name" row
// when `title` is not empty) and KS_SJTK holding `questions`. Fails the test on failure.
void MakeBank(const std::string& path, const std::string& title,
              const std::vector<BankQuestion>& questions);

// N generated questions of every type (ids 1..n).
std::vector<BankQuestion> GenerateQuestions(int n);

// Runs one statement on a file through the SQLite API (UTF-8), returning the first
// column of the first row as text ("" when there is none).
std::string QueryOne(const std::string& path, const std::string& sql);
void ExecuteOn(const std::string& path, const std::string& sql);

// The bytes of a file; a file that cannot be read fails the test and gives "".
std::string FileBytes(const std::string& path);

// The number of statements of a connection that are still prepared.
int PendingStatements(sqlite3* handle);

// GBK form of a UTF-8 literal, and back.
std::string G(const std::string& utf8);
std::string U(const std::string& gbk);

}  // namespace testing_support

namespace testing_support {

// While alive, file permissions hold for this process even when it runs as root: the
// capabilities that let root pass them by are left out of its effective set.
// enforced() is false when that could not be done (the caller then skips).
class PermissionsEnforced {
 public:
  PermissionsEnforced();
  ~PermissionsEnforced();
  PermissionsEnforced(const PermissionsEnforced&) = delete;
  PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;
  bool enforced() const { return enforced_; }

 private:
  bool enforced_ = false;
  bool dropped_ = false;
  unsigned saved_[2] = {0, 0};
};

}  // namespace testing_support
