// Bank files as users' desktops hold them: broken, cut short, locked, read-only, deleted,
// with missing or oddly typed columns. The layer answers false, -1 or "" and never crashes,
// and a write that fails or is cut off leaves the file whole.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "database/db_connection.h"
#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"
#include "platform/core/files.h"
#include "support/connectors_fixture.h"
#include "support/test_support.h"

using testing_support::G;
using testing_support::QueryOne;

namespace {

// Reads a file for comparison; the read's result is not checked, and bytes starts empty.
std::string Bytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

// The ASSERT returns only from this helper, so the calling test goes on after a failed write.
void WriteBytes(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
}

// Everything a reader can see of the questions, in one text.
std::string Contents(const std::string& path) {
  // One text holding the row count and every row's id, Title, Answer and error in id order, so any
  // change to these shows as a difference.
  return QueryOne(path,
                  "SELECT count(*) || ':' || group_concat(id || Title || Answer || error, '|') "
                  "FROM (SELECT * FROM KS_SJTK ORDER BY id)");
}

// A second connection of its own, holding a lock while it lives.
class LockHolder {
 public:
  // begin is "BEGIN EXCLUSIVE" or "BEGIN IMMEDIATE". The update that follows makes this connection
  // a writer holding an uncommitted Title of "held", which no other reader may ever see.
  LockHolder(const std::string& path, const char* begin) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, begin, nullptr, nullptr, nullptr), SQLITE_OK) << begin;
    EXPECT_EQ(
        sqlite3_exec(db_, "UPDATE KS_SJTK SET Title='held' WHERE id=1", nullptr, nullptr, nullptr),
        SQLITE_OK);
  }
  // Rolling back means "held" never reaches the file.
  ~LockHolder() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

class BadBankTest : public testing_support::ConnectorsTest {
 protected:
  // A fresh five-question bank is made for each test.
  void SetUp() override {
    ConnectorsTest::SetUp();
    good = dir.File("good.db");
    testing_support::MakeBank(good, "好题库", testing_support::GenerateQuestions(5));
  }
  // The recordset is attached even when the open failed, so the later calls run against a
  // connection that did not open.
  bool Open(const std::string& path) {
    const bool opened = connection.Open(path, db::DbKindSqlite);
    recordset.Attach(connection);
    return opened;
  }
  // The text starts as "unread" so a test can see whether ReadText wrote to it at all.
  std::string Read(const std::string& column) {
    std::string text = "unread";
    recordset.ReadText(column, text);
    return text;
  }
  // Walks every row the query gives, reading every column; the number of rows seen.
  int ReadAll(const std::string& sql) {
    // Gives -1 when the query fails and 0 when it gives no rows. The cap of 100000 rows ends the
    // walk should Next keep answering true.
    if (!recordset.Query(sql)) return -1;
    int rows = 0;
    if (recordset.RowCount() <= 0) return 0;
    recordset.First();
    do {
      for (int c = 0; c < recordset.ColumnCount(); ++c) Read(recordset.ColumnName(c));
      ++rows;
    } while (recordset.Next() && rows < 100000);
    return rows;
  }
  // The layer still serves a sound bank afterwards.
  void ExpectGoodBankServes() {
    ASSERT_TRUE(Open(good));
    ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK ORDER BY id"));
    EXPECT_EQ(recordset.RowCount(), 5);
    EXPECT_EQ(Read("id"), "1");
  }
  // Reaches the shared SQLite recordset directly, for ReadInt and ReadInt64.
  db::SqliteRecordset& cursor() { return *db::SharedSqliteRecordset; }

  std::string good;
};

TEST_F(BadBankTest, BrokenFilesAreReadWithoutHarmAndLeftAsTheyWere) {
  const std::string sound = dir.File("sound.db");
  // 400 questions make a file spanning several 4096-byte pages, which the cases below cut and
  // overwrite at page boundaries.
  testing_support::MakeBank(sound, "整题库", testing_support::GenerateQuestions(400));
  const std::string bytes = Bytes(sound);
  ASSERT_GT(bytes.size(), 8192u);
  // Filler of the same length as the sound file, so any slice of it fits the file's offsets.
  std::string garbage(bytes.size(), '\xAB');

  struct Case {
    const char* name;
    std::string content;
    int opens;  // 1 opens, 0 refused, -1 either: SQLite may not look far enough to tell
  };
  const Case cases[] = {
      {"text file", std::string(300, 'x') + G("这不是题库"), 0},
      {"zero bytes", "", 1},
      {"header only", bytes.substr(0, 100), -1},
      {"cut in half", bytes.substr(0, bytes.size() / 2), -1},
      {"pages overwritten", bytes.substr(0, 4096) + garbage.substr(4096), -1},
      {"schema page overwritten",
       bytes.substr(0, 100) + garbage.substr(100, 3996) + bytes.substr(4096), 0},
      {"one page zeroed", bytes.substr(0, 8192) + std::string(4096, '\0') + bytes.substr(12288),
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file, named by its index in the table.
    const std::string path = dir.File(std::string("broken-") + std::to_string(&c - cases) + ".db");
    WriteBytes(path, c.content);
    // Taken so that reading a broken file can be shown to leave the other bank untouched.
    const std::string goodBefore = Bytes(good);

    const bool opened = Open(path);
    // Only cases whose outcome is fixed are checked on opening.
    if (c.opens != -1) {
      EXPECT_EQ(opened, c.opens == 1);
    }
    const int rows = ReadAll("SELECT * FROM KS_SJTK");
    EXPECT_LE(rows, 400);
    std::string title = "unread";
    // When nothing was read, ReadText must still clear its output to "".
    if (rows <= 0) {
      recordset.ReadText("Title", title);
      EXPECT_EQ(title, "");
    }
    // These calls touch a table the broken file may lack; they need only return without crashing.
    ReadAll("SELECT name FROM config");
    recordset.Exists("KS_SJTK", "id=1");
    recordset.Close();
    connection.Close();

    // Reading alone must not change the file, not even by giving a zero-byte file a schema.
    EXPECT_EQ(Bytes(path), c.content) << "reading changed the file";
    EXPECT_EQ(Bytes(good), goodBefore);
    ExpectGoodBankServes();
    // Closed again so the next case starts from a closed connection.
    connection.Close();
  }
}

// A zero-byte file opens as an empty database. It has no tables, so the query fails, RowCount
// gives -1, and the file stays zero bytes.
TEST_F(BadBankTest, ZeroByteBankHasNoQuestionsAndStaysEmpty) {
  const std::string path = dir.File("empty.db");
  WriteBytes(path, "");
  ASSERT_TRUE(Open(path));
  EXPECT_FALSE(recordset.Query("SELECT * FROM KS_SJTK"));
  EXPECT_EQ(recordset.RowCount(), -1);
  EXPECT_FALSE(recordset.Exists("config", "name='name'"));
  connection.Close();
  EXPECT_EQ(Bytes(path), "");
}

// While another connection holds an exclusive lock, the open fails. Queries and writes then fail
// too, and once the lock is released the bank is as it was.
TEST_F(BadBankTest, ExclusiveLockOfAnotherConnectionFailsTheOpenUntilReleased) {
  const std::string before = Contents(good);
  {
    LockHolder holder(good, "BEGIN EXCLUSIVE");
    EXPECT_FALSE(Open(good));
    EXPECT_EQ(ReadAll("SELECT * FROM KS_SJTK"), -1);
    EXPECT_FALSE(recordset.AddRecord("KS_SJTK", "id='99',Title='x'"));
    connection.Close();
  }
  EXPECT_EQ(Contents(good), before);
  ExpectGoodBankServes();
}

// An IMMEDIATE transaction holds the write lock but lets others read. Each way of writing, through
// the recordset or straight on the connection, must fail with an error text.
TEST_F(BadBankTest, WritesAgainstAWriteLockFailAndLeaveTheBankWhole) {
  struct Case {
    const char* name;
    std::function<bool(db::DbConnection&, db::DbRecordset&)> write;
  };
  const Case cases[] = {
      {"add", [](auto&, auto& r) { return r.AddRecord("KS_SJTK", "id='99',Title='新题'"); }},
      {"modify",
       [](auto&, auto& r) { return r.UpdateWhere("KS_SJTK", "Title='改过', Answer='B'", "id=2"); }},
      {"delete", [](auto&, auto& r) { return r.DeleteWhere("KS_SJTK", "id=3"); }},
      {"mark", [](auto& c, auto&) { return c.Execute("UPDATE KS_SJTK SET error=1 WHERE id=4"); }},
      {"script",
       [](auto& c, auto&) {
         // Two statements in one call.
         return c.Execute("UPDATE KS_SJTK SET error=1; DELETE FROM KS_SJTK WHERE id=5");
       }},
      {"transaction",
       [](auto& c, auto&) {
         // The chain stops at the first step that fails.
         return c.BeginTransaction() && c.Execute("DELETE FROM KS_SJTK") && c.Commit();
       }},
  };
  const std::string before = Contents(good);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(good));
    {
      LockHolder holder(good, "BEGIN IMMEDIATE");
      // Readers still get the last committed questions while the writer holds its lock.
      ASSERT_TRUE(recordset.Query("SELECT Title FROM KS_SJTK WHERE id=1"));
      EXPECT_NE(Read("Title"), "held");
      recordset.Close();
      EXPECT_FALSE(c.write(connection, recordset));
      EXPECT_NE(connection.ErrorText(), "");
      // Rolls back anything a partly begun transaction left open, before the holder's lock is
      // released.
      connection.Rollback();
    }
    connection.Close();
    // The file must pass SQLite's own check and still hold the same questions.
    EXPECT_EQ(QueryOne(good, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Contents(good), before);
  }
}

// A writer killed in the middle of its work leaves a journal; the next open rolls it back.
TEST_F(BadBankTest, AWriterKilledHalfwayLeavesTheBankUnchanged) {
  const std::string path = dir.File("big.db");
  // 3000 questions make the update below long enough to be stopped partway.
  testing_support::MakeBank(path, "大题库", testing_support::GenerateQuestions(3000));
  const std::string before = Contents(path);

  struct Case {
    const char* name;
    bool transaction;
  };
  for (const Case c : {Case{"one statement", false}, Case{"open transaction", true}}) {
    SCOPED_TRACE(c.name);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child writes and dies. It uses _exit so that no destructor or exit handler runs and
    // nothing is committed on the way out.
    if (child == 0) {
      db::DbConnection writer;
      // Exit status 2 tells the parent the open failed, and the status check below fails.
      if (!writer.Open(path, db::DbKindSqlite)) _exit(2);
      if (c.transaction) {
        writer.BeginTransaction();
        writer.Execute("DELETE FROM KS_SJTK WHERE id > 100");
        writer.Execute("UPDATE KS_SJTK SET Title='半途'");
        // The transaction is left open with changes made, so a journal stays beside the file.
        _exit(0);  // gone before the commit
      }
      // Ends the process from inside the statement, after part of the rows were changed.
      sqlite3_progress_handler(
          db::SharedSqliteDatabase->GetHandle(), 1000, [](void*) -> int { _exit(0); }, nullptr);
      writer.Execute("UPDATE KS_SJTK SET Title='半途' || Title, error=error+1");
      // Reaching this line means the update finished before the handler fired; status 3 fails the
      // check below.
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the write finished before it could be cut off";
    ASSERT_TRUE(std::filesystem::exists(path + "-journal")) << "nothing was left half-done";

    // Opening again rolls back the journal left by the child, so all 3000 rows and their old
    // contents return.
    ASSERT_TRUE(Open(path));
    ASSERT_TRUE(recordset.Query("SELECT count(*) AS n FROM KS_SJTK"));
    EXPECT_EQ(Read("n"), "3000");
    connection.Close();
    EXPECT_EQ(QueryOne(path, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Contents(path), before);
  }
}

// On POSIX systems a file removed while open can still be read through the open handle. After
// closing, the layer must not have made a new file or journal at the old path.
TEST_F(BadBankTest, BankDeletedWhileOpenKeepsServingAndIsNotCreatedBehindTheUsersBack) {
  ASSERT_TRUE(Open(good));
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK ORDER BY id"));
  ASSERT_TRUE(std::filesystem::remove(good));
  EXPECT_EQ(ReadAll("SELECT * FROM KS_SJTK ORDER BY id"), 5);
  recordset.UpdateWhere("KS_SJTK", "error=1", "id=1");  // into the gone file: either answer
  recordset.Close();
  connection.Close();
  EXPECT_FALSE(std::filesystem::exists(good));
  EXPECT_FALSE(std::filesystem::exists(good + "-journal"));
}

// A table lacking most columns: naming them fails the query. Reading an absent column fails and
// clears the output to "" or 0, ColumnIndex gives -1, and updating an absent column fails.
TEST_F(BadBankTest, MissingColumnsReadAsNothing) {
  const std::string path = dir.File("thin.db");
  testing_support::ExecuteOn(path,
                             "CREATE TABLE KS_SJTK (id INTEGER PRIMARY KEY, Title TEXT);"
                             "INSERT INTO KS_SJTK VALUES (1, 'only a title')");
  ASSERT_TRUE(Open(path));
  EXPECT_FALSE(recordset.Query("SELECT id, Title, Tmnr, Answer, did, type FROM KS_SJTK"));
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK ORDER BY id"));
  EXPECT_EQ(Read("Title"), "only a title");
  std::string text = "unread";
  EXPECT_FALSE(recordset.ReadText("Answer", text));
  EXPECT_EQ(text, "");
  std::int32_t number = 7;
  EXPECT_FALSE(cursor().ReadInt("type", number));
  EXPECT_EQ(number, 0);
  EXPECT_EQ(recordset.ColumnIndex("did"), -1);
  EXPECT_FALSE(recordset.UpdateWhere("KS_SJTK", "error='1'", "id=1"));
  EXPECT_FALSE(recordset.Query("SELECT * FROM config"));
}

// Columns without types hold reals, NULLs, text and blobs. Text reads give SQLite's text form.
// Integer reads succeed and cut toward zero, so 2.9 gives 2 and -3.7 gives -3. "1e3" gives 1, and
// NULL or "x" give "" and 0.
TEST_F(BadBankTest, RealNullAndTextWhereIntegersBelong) {
  const std::string path = dir.File("loose.db");
  testing_support::ExecuteOn(
      path,
      "CREATE TABLE KS_SJTK (id, Title TEXT, Tmnr TEXT, Answer TEXT, did, type, error);"
      "INSERT INTO KS_SJTK VALUES (1.5, NULL, NULL, NULL, 2.9, NULL, 'x');"
      "INSERT INTO KS_SJTK VALUES (1099511627776, 't', 'a|b', 'A', -3.7, '1e3', X'00FF');");
  ASSERT_TRUE(Open(path));
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK ORDER BY rowid"));
  struct Expect {
    const char* column;
    const char* text;
    std::int32_t number;
  };
  const Expect first[] = {
      {"id", "1.5", 1}, {"Title", "", 0}, {"did", "2.9", 2}, {"type", "", 0}, {"error", "x", 0}};
  const Expect second[] = {{"did", "-3.7", -3}, {"type", "1e3", 1}, {"Answer", "A", 0}};
  bool firstRow = true;
  // The first list checks row one; Next then moves to row two for the second list.
  for (const auto& rows : {std::vector<Expect>(std::begin(first), std::end(first)),
                           std::vector<Expect>(std::begin(second), std::end(second))}) {
    for (const Expect& e : rows) {
      SCOPED_TRACE(e.column);
      EXPECT_EQ(Read(e.column), e.text);
      std::int32_t number = 99;
      EXPECT_TRUE(cursor().ReadInt(e.column, number));
      EXPECT_EQ(number, e.number);
    }
    if (firstRow) {
      recordset.Next();
      firstRow = false;
    }
  }
  // The id 1099511627776 (2^40) does not fit in 32 bits and is read whole only as a 64-bit
  // integer.
  std::int64_t wide = 0;
  EXPECT_TRUE(cursor().ReadInt64("id", wide));
  EXPECT_EQ(wide, 1099511627776);
  EXPECT_EQ(Read("error"), "");  // a blob that starts with a zero byte
}

// The file stores UTF-8 text, while the program works in GBK. The emoji and the Hangul syllable
// have no GBK form and each become one "?", and the invalid byte FF in Answer also becomes "?".
TEST_F(BadBankTest, TextsOutsideGbkBecomeQuestionMarksAndTheRestSurvives) {
  const std::string path = dir.File("wide.db");
  testing_support::ExecuteOn(
      path,
      "CREATE TABLE KS_SJTK (id INTEGER PRIMARY KEY, Title TEXT, Tmnr TEXT, Answer TEXT);"
      "INSERT INTO KS_SJTK VALUES (1, '题😀目한', 'ok', CAST(X'41FF42' AS TEXT));");
  ASSERT_TRUE(Open(path));
  ASSERT_TRUE(recordset.Query("SELECT * FROM KS_SJTK"));
  EXPECT_EQ(Read("Title"), G("题?目?"));
  EXPECT_EQ(Read("Answer"), "A?B");
  // Writing the read text back stores what the program showed, nothing more is lost.
  EXPECT_TRUE(recordset.UpdateWhere("KS_SJTK", "Tmnr='" + Read("Title") + "'", "id=1"));
  // Read directly from the file, the written Tmnr holds literal question marks.
  EXPECT_EQ(QueryOne(path, "SELECT Tmnr FROM KS_SJTK"), "题?目?");
}

// The folder name holds a space and Chinese characters. The program opens it through its GBK form,
// which must reach the same file that the UTF-8 path names.
TEST_F(BadBankTest, ChineseFileNamesOpenAndRead) {
  const std::string folder = dir.File("题库 文件夹");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/驾驶理论（一）.db";
  testing_support::MakeBank(path, "驾驶理论", testing_support::GenerateQuestions(3));
  ASSERT_TRUE(platform::FileExists(G(path)));
  ASSERT_TRUE(Open(G(path)));
  ASSERT_TRUE(recordset.Query("SELECT key FROM config WHERE name='name'"));
  EXPECT_EQ(Read("key"), G("驾驶理论"));
  EXPECT_TRUE(recordset.UpdateWhere("KS_SJTK", "error='1'", "id=1"));
  connection.Close();
  EXPECT_EQ(QueryOne(path, "SELECT error FROM KS_SJTK WHERE id=1"), "1");
  // No second file was made under a mangled name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(BadBankTest, ReadOnlyFileOrFolderServesReadsAndRefusesWrites) {
  struct Case {
    const char* name;
    bool folderReadOnly;
  };
  for (const Case c : {Case{"read-only file", false}, Case{"read-only folder", true}}) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir.File(c.folderReadOnly ? "ro-folder" : "ro-file");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/bank.db";
    testing_support::MakeBank(path, "只读", testing_support::GenerateQuestions(4));
    const std::string before = Bytes(path);
    // Either the file becomes read-only or its folder does, in which case no journal can be
    // created beside the file.
    chmod((c.folderReadOnly ? folder : path).c_str(), c.folderReadOnly ? 0555 : 0444);
    {
      testing_support::PermissionsEnforced permissions;
      // Where permissions do not hold, the whole test is skipped at this point, not just this
      // case.
      if (!permissions.enforced()) GTEST_SKIP() << "file permissions cannot be made to hold here";
      EXPECT_TRUE(Open(path));
      EXPECT_EQ(ReadAll("SELECT * FROM KS_SJTK"), 4);
      // Each write must fail while the reads above succeed.
      EXPECT_FALSE(recordset.UpdateWhere("KS_SJTK", "error='1'", "id=1"));
      EXPECT_FALSE(recordset.AddRecord("KS_SJTK", "id='9',Title='x'"));
      EXPECT_FALSE(recordset.DeleteWhere("KS_SJTK", "id=2"));
      EXPECT_NE(connection.ErrorText(), "");
      connection.Close();
    }
    // The failed writes left the file's bytes unchanged and no journal behind.
    EXPECT_EQ(Bytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  }
}

}  // namespace
