/*
 * Implements the shared test helpers: a temporary folder torn down with its contents, SQLite
 * helpers that each open and close their own connection, a sample question generator feeding the
 * bank writer, GBK/UTF-8 conversion, and a guard that takes away root's ability to bypass file
 * permissions. The guard saves the effective capability sets first and restores them only if it
 * dropped them.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "bank_generator.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "exam-test-XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's writable buffer;
  // without a folder no test can run, hence the abort.
  char* made = mkdtemp(pattern.data());
  if (!made) std::abort();
  path_ = made;
}

TempDir::~TempDir() {
  // Every call takes this error code, so teardown never throws, even over half-removed or
  // unreadable trees.
  std::error_code ec;
  // Read-only folders made by a test must not keep their contents alive.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Each entry gets owner read, write and execute added before removal; a folder without them
    // could not be listed or emptied.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void ExecuteOn(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
  char* message = nullptr;
  // The error text is copied before it is freed, and the connection is closed before the
  // assertion, because a failing ASSERT returns at once.
  int r = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(r, SQLITE_OK) << text << " in " << sql;
}

std::string QueryOne(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string result;
  // Opened read-only; any failure to open, prepare or step leaves the result "".
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      // A NULL value gives a null pointer and leaves the result "".
      if (t) result = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

void MakeBank(const std::string& path, const std::string& title,
              const std::vector<BankQuestion>& questions) {
  std::vector<bank_generator::Question> rows;
  rows.reserve(questions.size());
  for (const BankQuestion& q : questions)
    rows.push_back({q.id, q.title, q.tmnr, q.answer, q.did, q.type, q.error});
  ASSERT_TRUE(bank_generator::WriteBank(path, title, rows)) << path;
}

std::vector<BankQuestion> GenerateQuestions(int n) {
  std::vector<BankQuestion> out;
  out.reserve(static_cast<std::size_t>(n));
  static const char* kLetters[] = {"A", "B", "C", "D", "E", "F"};
  for (int i = 1; i <= n; ++i) {
    BankQuestion q;
    q.id = i;
    // Types cycle 0, 1, 2 from id 1, and every seventh id is flagged in error.
    q.type = (i - 1) % 3;
    q.error = i % 7 == 0 ? 1 : 0;
    if (q.type == 2) {
      q.did = 2;
      q.title = "第" + std::to_string(i) + "题：行车前应当检查车辆的安全状况。";
      q.tmnr = "正确|错误";
      q.answer = i % 2 ? "A" : "B";
    } else {
      // Example: id 4 gives type 0 and 2 + 4 = 6 options.
      q.did = 2 + (i % 5);  // 2..6 options
      q.title = "第" + std::to_string(i) + "题：下列关于安全驾驶的说法，哪个是对的？";
      std::string tmnr;
      for (int k = 0; k < q.did; ++k) {
        if (k) tmnr += "|";
        tmnr += std::string("选项") + kLetters[k] + "：保持安全车距";
      }
      q.tmnr = tmnr;
      // Example: id 1 (type 0, 3 options) answers "B"; id 2 (type 1, 4 options) answers "A" plus
      // kLetters[1 + 2 % 3], giving "AD".
      q.answer =
          q.type == 0 ? kLetters[i % q.did] : std::string("A") + kLetters[1 + i % (q.did - 1)];
    }
    out.push_back(q);
  }
  return out;
}

std::string FileBytes(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadFileBytes(path, bytes)) << path;
  return bytes;
}

int PendingStatements(sqlite3* handle) {
  int n = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
    ++n;
  return n;
}

std::string G(const std::string& utf8) { return platform::Utf8ToGbkText(utf8); }
std::string U(const std::string& gbk) { return platform::GbkToUtf8Text(gbk); }

}  // namespace testing_support

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {
namespace {

bool CapGet(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

bool CapSet(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}

// The capabilities that skip the read, write, search and owner checks.
constexpr unsigned kPassPermissions =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

}  // namespace

PermissionsEnforced::PermissionsEnforced() {
  __user_cap_data_struct data[2] = {};
  if (!CapGet(data)) return;
  saved_[0] = data[0].effective;
  saved_[1] = data[1].effective;
  // All three bits are below 32, so only the first data word is tested and cleared.
  if (!(data[0].effective & kPassPermissions)) {
    enforced_ = true;  // an ordinary user: permissions hold already
    return;
  }
  data[0].effective &= ~kPassPermissions;
  // dropped_ marks that the destructor has something to restore.
  dropped_ = enforced_ = CapSet(data);
}

PermissionsEnforced::~PermissionsEnforced() {
  if (!dropped_) return;
  __user_cap_data_struct data[2] = {};
  if (!CapGet(data)) return;
  // Both effective words go back to what the constructor saw; permitted and inheritable sets were
  // never changed.
  data[0].effective = saved_[0];
  data[1].effective = saved_[1];
  CapSet(data);
}

}  // namespace testing_support
