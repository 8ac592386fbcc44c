#include <gtest/gtest.h>
#include <sqlite3.h>

#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"
#include "support/test_support.h"

using testing_support::G;
using testing_support::TempDir;

namespace {

// Sets only the parts these tests vary. A Length of 0 for code 3 gives the default VarChar(50).
db::FieldDefinition Field(const std::string& name, int type, int flags = 0,
                          const std::string& def = {}, int length = 0) {
  db::FieldDefinition d;
  d.Name = name;
  d.TypeCode = type;
  d.DefaultText = def;
  d.Length = length;
  d.Flags = flags;
  return d;
}

class SqliteSchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.File("bank.db");
    testing_support::MakeBank(path, "schema", testing_support::GenerateQuestions(3));
    ASSERT_TRUE(database.Open(path, true));
  }
  void TearDown() override { database.Close(); }
  // Returns the CREATE text kept for the named object, or an empty string when no row matches.
  std::string Stored(const std::string& type, const std::string& name) {
    return testing_support::QueryOne(
        path, "SELECT sql FROM sqlite_master WHERE type='" + type + "' AND name='" + name + "'");
  }
  std::string One(const std::string& sql) { return testing_support::QueryOne(path, sql); }
  int PendingStatements() { return testing_support::PendingStatements(database.GetHandle()); }

  TempDir dir;
  std::string path;
  db::SqliteDatabase database;
};

TEST(SqliteFieldTexts, TypeNamesAndConstraints) {
  db::SqliteDatabase database;
  struct TypeCase {
    int code, length;
    const char* text;
  };
  // Codes 0 and 1 both give Integer. Code 3 writes Length into VarChar, with 0 meaning 50 and a
  // negative length copied as is. Codes 5, 11 and -1 have no type name.
  const TypeCase types[] = {
      {0, 0, "Integer"},
      {1, 0, "Integer"},
      {2, 0, "Double"},
      {3, 0, "VarChar(50)"},
      {3, 20, "VarChar(20)"},
      {3, -5, "VarChar(-5)"},
      {4, 0, "Blob"},
      {5, 0, ""},
      {6, 0, "BigInt"},
      {7, 0, "Float"},
      {8, 0, "Bit"},
      {9, 0, "DateTime"},
      {10, 0, "Text"},
      {11, 0, ""},
      {-1, 0, ""},
  };
  for (const TypeCase& c : types) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(database.ColumnTypeName(Field("c", c.code, 0, {}, c.length)), c.text);
  }
  struct ConstraintCase {
    int flags;
    const char* def;
    const char* text;
  };
  // Flags combine as bits: 1 is Primary Key, 2 AutoIncrement, 4 Not Null. Every part after the
  // first starts with a space, so flags 4 alone begin with one, and a non-empty DefaultText adds
  // Default with its text in parentheses.
  const ConstraintCase constraints[] = {
      {7, "0", "Primary Key AutoIncrement Not Null Default (0)"},
      {4, "", " Not Null"},
      {0, "", ""},
      {2, "", " AutoIncrement"},
      {0, "'x'", " Default ('x')"},
      {1, "", "Primary Key"},
  };
  for (const ConstraintCase& c : constraints) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(database.ColumnConstraints(Field("c", 0, c.flags, c.def)), c.text);
  }
}

TEST_F(SqliteSchemaTest, CreateTableWritesTheDefinitionsAsGiven) {
  ASSERT_TRUE(database.CreateTable("t", {Field("id", 1, 3), Field("Title", 3, 4)}));
  // Each column is written as name, space, type, space, constraints, space before the comma. That
  // is why the leading space of Not Null leaves two spaces after VarChar(50).
  EXPECT_EQ(Stored("table", "t"),
            "CREATE TABLE t (id Integer Primary Key AutoIncrement ,Title VarChar(50)  Not Null )");
  EXPECT_TRUE(database.Execute("INSERT INTO t (Title) VALUES ('a')"));
  EXPECT_TRUE(database.Execute("INSERT INTO t (Title) VALUES ('b')"));
  // Not Null on Title rejects the NULL, and AutoIncrement numbers the two accepted rows 1 and 2.
  EXPECT_FALSE(database.Execute("INSERT INTO t (Title) VALUES (NULL)"));
  EXPECT_EQ(One("SELECT group_concat(id) FROM t"), "1,2");

  EXPECT_FALSE(database.CreateTable("t", {Field("x", 1)}));  // exists already
  // An empty field list fails and creates nothing.
  EXPECT_FALSE(database.CreateTable("empty", {}));
  EXPECT_FALSE(database.TableExists("empty"));
}

TEST_F(SqliteSchemaTest, AddColumnWithTypeAndDefault) {
  ASSERT_TRUE(database.AddColumn("KS_SJTK", Field("note", 10)));
  ASSERT_TRUE(database.AddColumn("KS_SJTK", Field("score", 2, 4, "1.5")));
  // The type is stored as written, and the score column is Not Null with default 1.5.
  EXPECT_EQ(One("SELECT type || '/' || \"notnull\" || '/' || dflt_value FROM "
                "pragma_table_info('KS_SJTK') WHERE name='score'"),
            "Double/1/1.5");
  // Code 10 added through AddColumn is stored as TEXT, unlike the Text that ColumnTypeName gives.
  EXPECT_EQ(One("SELECT type FROM pragma_table_info('KS_SJTK') WHERE name='note'"), "TEXT");
  // Existing rows take the new column's default.
  EXPECT_EQ(One("SELECT score FROM KS_SJTK WHERE id=1"), "1.5");
  // Adding a column that already exists fails.
  EXPECT_FALSE(database.AddColumn("KS_SJTK", Field("note", 10)));
}

TEST_F(SqliteSchemaTest, DropClearAndRename) {
  ASSERT_TRUE(database.ClearTable("KS_SJTK"));
  EXPECT_EQ(One("SELECT count(*) FROM KS_SJTK"), "0");
  // Renaming onto an existing name fails and leaves KS_SJTK in place.
  EXPECT_FALSE(database.RenameTable("KS_SJTK", "config"));  // name in use
  ASSERT_TRUE(database.RenameTable("KS_SJTK", "questions"));
  EXPECT_TRUE(database.TableExists("questions"));
  EXPECT_FALSE(database.TableExists("KS_SJTK"));
  EXPECT_TRUE(database.DropTable("questions"));
  EXPECT_FALSE(database.TableExists("questions"));
  EXPECT_TRUE(database.DropTable("questions"));  // "if exists"
}

TEST_F(SqliteSchemaTest, TableExistsIsExactAndLeavesNoStatement) {
  ASSERT_TRUE(database.CreateView("v", "SELECT * FROM config"));
  EXPECT_TRUE(database.TableExists("KS_SJTK"));
  // The match is exact in letter case, and views do not count as tables.
  EXPECT_FALSE(database.TableExists("ks_sjtk"));
  EXPECT_FALSE(database.TableExists("v"));
  EXPECT_FALSE(database.TableExists("missing"));
  EXPECT_EQ(PendingStatements(), 0);
}

TEST_F(SqliteSchemaTest, IndexesViewsAndTriggers) {
  ASSERT_TRUE(database.CreateIndex("KS_SJTK", "type, did", "ix_type"));
  EXPECT_EQ(Stored("index", "ix_type"), "CREATE INDEX ix_type on KS_SJTK(type, did)");
  EXPECT_EQ(database.IndexSql("KS_SJTK", "ix_type"), "CREATE INDEX ix_type on KS_SJTK(type, did)");
  EXPECT_EQ(database.IndexSql("config", "ix_type"), "");
  // IndexSql only finds an index when it belongs to the named table.
  EXPECT_TRUE(database.CreateIndex("KS_SJTK", "id", "ix_type"));  // exists: nothing changes
  EXPECT_EQ(Stored("index", "ix_type"), "CREATE INDEX ix_type on KS_SJTK(type, did)");
  EXPECT_TRUE(database.DropIndex("ix_type"));
  EXPECT_EQ(Stored("index", "ix_type"), "");
  // Dropping an index that no longer exists still succeeds.
  EXPECT_TRUE(database.DropIndex("ix_type"));

  ASSERT_TRUE(database.CreateView("singles", "SELECT id FROM KS_SJTK WHERE type=0"));
  EXPECT_EQ(database.ViewSql("singles"),
            "CREATE VIEW singles AS SELECT id FROM KS_SJTK WHERE type=0");
  EXPECT_EQ(One("SELECT count(*) FROM singles"), "1");
  // The third argument 1 creates the view as temporary.
  ASSERT_TRUE(database.CreateView("temp_v", "SELECT 1", 1));
  EXPECT_EQ(database.ViewSql("temp_v"), "");  // lives in the temporary schema
  EXPECT_TRUE(database.DropView("singles"));
  // Unlike DropIndex and DropTable, dropping a missing view fails.
  EXPECT_FALSE(database.DropView("singles"));

  ASSERT_TRUE(database.Execute("CREATE TABLE log (what TEXT)"));
  // Event 3 with a column list produces UPDATE OF those columns; the stored body is wrapped in
  // BEGIN and END.
  ASSERT_TRUE(database.CreateTrigger(
      "KS_SJTK", "on_answer", "INSERT INTO log VALUES ('answer ' || new.id);", 3, "Answer, error"));
  EXPECT_EQ(database.TriggerSql("KS_SJTK", "on_answer"),
            "CREATE TRIGGER on_answer UPDATE OF Answer, error ON KS_SJTK BEGIN INSERT INTO log "
            "VALUES ('answer ' || new.id); END");
  EXPECT_EQ(database.TriggerSql("config", "on_answer"), "");
  // Event 1 with the last argument 2 produces AFTER DELETE. Only the start of the stored text is
  // compared below.
  ASSERT_TRUE(database.CreateTrigger("KS_SJTK", "after_delete",
                                     "INSERT INTO log VALUES ('gone ' || old.id);", 1, {}, 2));
  EXPECT_EQ(Stored("trigger", "after_delete").substr(0, 51),
            "CREATE TRIGGER after_delete AFTER DELETE ON KS_SJTK");
  ASSERT_TRUE(database.Execute("UPDATE KS_SJTK SET Title='x' WHERE id=1"));
  ASSERT_TRUE(database.Execute("UPDATE KS_SJTK SET error=1 WHERE id=2"));
  ASSERT_TRUE(database.Execute("DELETE FROM KS_SJTK WHERE id=3"));
  // Changing Title does not fire on_answer, changing error on id 2 does, and deleting id 3 fires
  // after_delete.
  EXPECT_EQ(One("SELECT group_concat(what, ';') FROM log"), "answer 2;gone 3");
  // Event 4 is refused.
  EXPECT_FALSE(database.CreateTrigger("KS_SJTK", "bad", "SELECT 1;", 4));
  EXPECT_TRUE(database.DropTrigger("on_answer"));
  EXPECT_FALSE(database.DropTrigger("on_answer"));
}

TEST_F(SqliteSchemaTest, CatalogueListingsAndStoredStatements) {
  // Each name is followed by a comma, including the last one, and internal sqlite_ tables are
  // hidden.
  EXPECT_EQ(database.ListTables(), "config,KS_SJTK,");
  ASSERT_TRUE(database.CreateTable(G("考生"), {Field("id", 1, 3)}));
  EXPECT_EQ(database.ListTables(), G("config,KS_SJTK,考生,"));
  // Argument 1 also lists internal tables; sqlite_sequence appeared once an AutoIncrement table
  // was created. Argument 2 lists nothing.
  EXPECT_EQ(database.ListTables(1), G("config,KS_SJTK,考生,sqlite_sequence,"));
  EXPECT_EQ(database.ListTables(2), "");
  EXPECT_EQ(database.TableSql("KS_SJTK"),
            "CREATE TABLE KS_SJTK (id INTEGER PRIMARY KEY, Title TEXT, Tmnr TEXT, Answer TEXT, "
            "did INTEGER, type INTEGER, error INTEGER)");
  EXPECT_EQ(database.TableSql(G("考生")),
            G("CREATE TABLE 考生 (id Integer Primary Key AutoIncrement )"));
  EXPECT_EQ(database.TableSql("missing"), "");
}

// Catalogue reads use statements of their own and close them, so the attached recordset keeps its
// statement, its position and its row count.
TEST_F(SqliteSchemaTest, CatalogueReadersLeaveTheSharedCursorAlone) {
  db::SqliteRecordset shared;
  ASSERT_TRUE(shared.Attach(database));
  ASSERT_TRUE(shared.Query("SELECT id FROM KS_SJTK ORDER BY id"));
  ASSERT_TRUE(shared.Next());
  EXPECT_EQ(database.ListTables(), "config,KS_SJTK,");
  EXPECT_NE(database.TableSql("config"), "");
  EXPECT_EQ(database.ViewSql("none"), "");
  EXPECT_TRUE(database.TableExists("config"));
  EXPECT_EQ(PendingStatements(), 1);  // only the shared cursor's statement
  EXPECT_EQ(shared.Position(), 1);
  EXPECT_EQ(shared.RowCount(), 3);
  std::string id;
  EXPECT_TRUE(shared.ReadText("id", id));
  EXPECT_EQ(id, "2");
  EXPECT_TRUE(shared.Next());
  shared.ReadText("id", id);
  EXPECT_EQ(id, "3");
  shared.Close();
}

TEST_F(SqliteSchemaTest, Transactions) {
  ASSERT_TRUE(database.BeginTransaction());
  // Nested transactions are refused, and VACUUM cannot run inside an open transaction.
  EXPECT_FALSE(database.BeginTransaction());
  EXPECT_FALSE(database.Vacuum());
  ASSERT_TRUE(database.Execute("INSERT INTO config VALUES ('k', 'v')"));
  ASSERT_TRUE(database.Rollback());
  EXPECT_EQ(One("SELECT count(*) FROM config WHERE name='k'"), "0");

  ASSERT_TRUE(database.BeginTransaction());
  ASSERT_TRUE(database.Execute("INSERT INTO config VALUES ('k', 'v')"));
  ASSERT_TRUE(database.Commit());
  EXPECT_EQ(One("SELECT count(*) FROM config WHERE name='k'"), "1");

  EXPECT_FALSE(database.Commit());
  // With no transaction, Commit and Rollback fail and ErrorText carries the library's message.
  EXPECT_EQ(database.ErrorText(), "cannot commit - no transaction is active");
  EXPECT_FALSE(database.Rollback());
  EXPECT_EQ(database.ErrorText(), "cannot rollback - no transaction is active");
  EXPECT_TRUE(database.Vacuum());
}

TEST_F(SqliteSchemaTest, ChangesCountsTheLastStatement) {
  EXPECT_TRUE(database.Execute("DELETE FROM KS_SJTK"));
  // Changes reports only the rows of the most recent statement: 3 deleted, then 1 inserted.
  EXPECT_EQ(database.Changes(), 3);
  EXPECT_TRUE(database.Execute("INSERT INTO config VALUES ('a', 'b')"));
  EXPECT_EQ(database.Changes(), 1);
}

// Runs as the library's progress callback; returning 0 lets the statement go on, and the Interrupt
// call is what stops it.
int InterruptFromProgress(void* database) {
  static_cast<db::SqliteDatabase*>(database)->Interrupt();
  return 0;
}

TEST_F(SqliteSchemaTest, InterruptStopsTheRunningStatement) {
  // The handler is called about every 1000 virtual machine steps, long before the
  // hundred-million-row count can finish.
  sqlite3_progress_handler(database.GetHandle(), 1000, InterruptFromProgress, &database);
  EXPECT_FALSE(database.Execute(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000000) "
      "SELECT count(*) FROM n"));
  EXPECT_EQ(database.ErrorText(), "interrupted");
  // Removing the handler lets the next statement run normally.
  sqlite3_progress_handler(database.GetHandle(), 0, nullptr, nullptr);
  EXPECT_TRUE(database.Execute("SELECT 1"));
}

TEST_F(SqliteSchemaTest, AttachAndDetach) {
  const std::string other = dir.File("其他.db");
  testing_support::MakeBank(other, "other", testing_support::GenerateQuestions(5));
  ASSERT_TRUE(database.AttachDatabase(G(other), "other"));
  // Copying ids 4 and 5 from the attached five-question bank brings KS_SJTK to 5 rows.
  EXPECT_TRUE(database.Execute("INSERT INTO KS_SJTK SELECT * FROM other.KS_SJTK WHERE id > 3"));
  EXPECT_EQ(One("SELECT count(*) FROM KS_SJTK"), "5");
  EXPECT_TRUE(database.DetachDatabase("other"));
  // A second detach fails, and the other. prefix no longer resolves.
  EXPECT_FALSE(database.DetachDatabase("other"));
  EXPECT_FALSE(database.Execute("SELECT * FROM other.KS_SJTK"));
}

// A database that was never opened refuses every call, with 0 or an empty string as the answer.
TEST(SqliteSchemaNoConnection, AnswersWithoutTouchingTheLibrary) {
  db::SqliteDatabase database;
  EXPECT_EQ(database.Changes(), 0);
  EXPECT_FALSE(database.Interrupt());
  EXPECT_FALSE(database.TableExists("t"));
  EXPECT_EQ(database.ListTables(), "");
  EXPECT_EQ(database.TableSql("t"), "");
  EXPECT_EQ(database.TriggerSql("t", "x"), "");
  EXPECT_FALSE(database.CreateTable("t", {Field("a", 1)}));
  EXPECT_FALSE(database.BeginTransaction());
  EXPECT_FALSE(database.AttachDatabase("x.db", "x"));
  EXPECT_FALSE(database.SetBusyTimeout(10));
}

}  // namespace
