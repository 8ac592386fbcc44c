/*
 * Runs the MySQL database class against a live test server provided by MysqlTest, whose db member
 * is connected to a scratch database and whose One helper returns a single value. The tests cover
 * connecting with defaults and with every argument, and a failed connect that keeps its handle
 * until Close. They also cover Execute reading away result sets, statements for tables, indexes
 * and databases, and transactions seen from a second connection. The last test needs no server: it
 * checks the static builders that turn a field definition into column type and attribute text.
 */
#include "database/mysql_database.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/mysql_recordset.h"
#include "mysql_server.h"
#include "support/test_support.h"

namespace {

using mysql_testing::MysqlTest;

TEST_F(MysqlTest, ConnectWithTheDefaultsUsesRootAndGbk) {
  db::MysqlDatabase plain;
  // Over "localhost" the library takes the server's socket and ignores the port 3306.
  ASSERT_TRUE(plain.Connect("localhost", server->database)) << plain.ErrorText();
  db::MysqlRecordset rs;
  ASSERT_TRUE(rs.Attach(plain));
  ASSERT_TRUE(rs.Query("select current_user() as u, @@character_set_client as c"));
  std::string user, charset;
  rs.ReadText("u", user);
  rs.ReadText("c", charset);
  // With only host and database given, Connect's defaults supply the account and the client
  // character set.
  EXPECT_EQ(user, "Root@localhost");
  EXPECT_EQ(charset, "gbk");
  rs.Close();
  plain.Close();
  EXPECT_FALSE(plain.IsConnected());
}

TEST_F(MysqlTest, ConnectWithEveryArgumentAndVersions) {
  EXPECT_TRUE(db.IsConnected());
  EXPECT_EQ(One("select @@character_set_connection"), "gbk");
  EXPECT_EQ(db.VersionText(), One("select version()"));
  EXPECT_EQ(db.VersionText(0), db.VersionText());
  EXPECT_FALSE(db.VersionText(1).empty());
  // Argument 0 gives the server version, 1 gives a different non-empty text, and any other value
  // gives an empty text.
  EXPECT_NE(db.VersionText(1), db.VersionText(0));
  EXPECT_EQ(db.VersionText(5), "");
}

TEST_F(MysqlTest, FailedConnectKeepsTheHandleUntilClose) {
  struct Case {
    const char* name;
    std::string password;
    std::int16_t port;
    unsigned int code;
  };
  const Case cases[] = {
      {"wrong password", server->password + "x", (std::int16_t)server->port, 1045},
      {"no server on the port", server->password, 1, 2002}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db::MysqlDatabase bad;
    EXPECT_FALSE(bad.Connect(server->host, server->database, server->user, c.password, c.port));
    // A failed Connect keeps its handle, so IsConnected stays true until Close releases it and
    // clears the error text.
    EXPECT_TRUE(bad.IsConnected());
    EXPECT_FALSE(bad.ErrorText().empty());
    EXPECT_EQ(bad.ErrorCode(), c.code);
    EXPECT_FALSE(bad.Execute("select 1"));
    bad.Close();
    EXPECT_FALSE(bad.IsConnected());
    EXPECT_EQ(bad.ErrorText(), "");
    bad.Close();
  }
  db::MysqlDatabase never;
  never.Close();
  EXPECT_FALSE(never.Execute("select 1"));
  EXPECT_EQ(never.VersionText(), "");
  EXPECT_EQ(never.ErrorCode(), 0u);
  // An object that was never connected refuses everything and reports error code 0.
  EXPECT_FALSE(never.SetOption(0, "1"));
}

TEST_F(MysqlTest, UnknownCharsetFailsButTheConnectionStands) {
  db::MysqlDatabase other;
  // Connect reports failure for the unknown character set, yet the connection it made stays
  // usable.
  EXPECT_FALSE(Connect(other, scratch, "no-such-charset"));
  EXPECT_TRUE(other.IsConnected());
  EXPECT_TRUE(other.Execute("create table t (a int)"));
  other.Close();
}

TEST_F(MysqlTest, ExecuteReadsAwayTheResultsOfItsStatement) {
  EXPECT_TRUE(db.Execute("select 1"));
  EXPECT_TRUE(db.Execute("create table t (a int)"));
  EXPECT_TRUE(db.Execute("select * from t"));
  EXPECT_TRUE(db.Execute("insert into t values (1)"));
  ASSERT_TRUE(db.Execute("create procedure two() begin select 1; select 2; end"));
  // The procedure returns two result sets; Execute reads both away, and the insert that follows
  // relies on that.
  EXPECT_TRUE(db.Execute("call two()"));
  EXPECT_TRUE(db.Execute("insert into t values (2)")) << db.ErrorText();
  EXPECT_EQ(One("select count(*) from t"), "2");

  EXPECT_FALSE(db.Execute("select * from missing"));
  EXPECT_EQ(db.ErrorCode(), 1146u);
  EXPECT_NE(db.ErrorText().find("missing"), std::string::npos);
  // Two statements in one text are not run: the connection has no multi-statement flag.
  EXPECT_FALSE(db.Execute("insert into t values (3); insert into t values (4)"));
  EXPECT_EQ(One("select count(*) from t"), "2");
}

TEST_F(MysqlTest, TablesIndexesAndTheCatalogue) {
  // Each definition is name, type code, an empty text, length and flags. Codes 3 and 253 give int
  // and VarChar, length 0 means 100, and the flags 2+512+1 together make id a NOT NULL
  // auto-increment primary key.
  const std::vector<db::MysqlFieldDefinition> defs = {{"id", 3, "", 0, 2 + 512 + 1},
                                                      {"name", 253, "", 0, 0}};
  ASSERT_TRUE(db.CreateTable("t", defs)) << db.ErrorText();
  EXPECT_EQ(One("select concat(column_type, ' ', column_key, ' ', extra, ' ', is_nullable) from "
                "information_schema.columns where table_schema = database() and table_name = 't' "
                "and column_name = 'id'"),
            "int(11) PRI auto_increment NO");
  EXPECT_EQ(One("select column_type from information_schema.columns where table_schema = "
                "database() and table_name = 't' and column_name = 'name'"),
            "varchar(100)");
  EXPECT_FALSE(db.CreateTable("empty", {}));
  // Type code 7 has no type name, so CreateTable fails, just as it does with no columns.
  EXPECT_FALSE(db.CreateTable("untyped", {{"x", 7, "", 0, 0}}));

  // Length 30 replaces the default 100, and flag 1 alone yields a NOT NULL column.
  ASSERT_TRUE(db.AddColumn("t", {"note", 253, "", 30, 1})) << db.ErrorText();
  EXPECT_EQ(One("select concat(column_type, ' ', is_nullable) from information_schema.columns "
                "where table_schema = database() and table_name = 't' and column_name = 'note'"),
            "varchar(30) NO");

  EXPECT_TRUE(db.TableExists("t"));
  EXPECT_FALSE(db.TableExists("nope"));
  ASSERT_TRUE(db.CreateIndex("t", "name,note", "ix_name"));
  EXPECT_EQ(One("select group_concat(column_name order by seq_in_index) from "
                "information_schema.statistics where table_schema = database() and index_name = "
                "'ix_name'"),
            "name,note");
  EXPECT_TRUE(db.DropIndex("t", "ix_name"));
  // Dropping a missing index fails rather than being ignored; the same holds for DropTable below.
  EXPECT_FALSE(db.DropIndex("t", "ix_name"));

  ASSERT_TRUE(db.Execute("insert into t (name, note) values ('a', 'b'), ('c', 'd')"));
  EXPECT_TRUE(db.ClearTable("t"));
  EXPECT_EQ(One("select count(*) from t"), "0");
  EXPECT_TRUE(db.RenameTable("t", "b"));
  ASSERT_TRUE(db.CreateTable("a", {{"x", 8, "", 0, 0}}));
  // ListTables ends every name with a comma, and b is the renamed t.
  EXPECT_EQ(db.ListTables(scratch), "a,b,");
  EXPECT_EQ(db.ListTables("no_such_database"), "");
  EXPECT_TRUE(db.DropTable("a"));
  EXPECT_TRUE(db.DropTable("b"));
  EXPECT_FALSE(db.DropTable("b"));
  EXPECT_EQ(db.ListTables(scratch), "");

  const std::string other = scratch + "_b";
  ASSERT_TRUE(db.CreateDatabase(other));
  // Searching with the trailing comma matches the whole name, not the start of a longer one.
  EXPECT_NE(db.ListDatabases().find(other + ","), std::string::npos);
  EXPECT_TRUE(db.UseDatabase(other));
  EXPECT_EQ(One("select database()"), other);
  EXPECT_TRUE(db.DropDatabase(other));
  EXPECT_FALSE(db.UseDatabase(other));
  EXPECT_EQ(db.ListDatabases().find(other + ","), std::string::npos);
}

TEST_F(MysqlTest, TransactionsCommitAndRollBack) {
  // The InnoDB engine is named because it supports transactions.
  ASSERT_TRUE(db.Execute("create table t (a int) engine=InnoDB"));
  db::MysqlDatabase watcher;
  ASSERT_TRUE(Connect(watcher, scratch));
  // Reads the count over the second connection, which sees only committed rows.
  auto countSeenByOthers = [&] {
    db::MysqlRecordset rs;
    rs.Attach(watcher);
    std::string n;
    EXPECT_TRUE(rs.Query("select count(*) as n from t"));
    rs.ReadText("n", n);
    rs.Close();
    return n;
  };

  ASSERT_TRUE(db.BeginTransaction());
  ASSERT_TRUE(db.Execute("insert into t values (1)"));
  // The watcher does not see the uncommitted insert.
  EXPECT_EQ(countSeenByOthers(), "0");
  ASSERT_TRUE(db.Rollback());
  EXPECT_EQ(One("select count(*) from t"), "0");

  ASSERT_TRUE(db.BeginTransaction());
  ASSERT_TRUE(db.Execute("insert into t values (2)"));
  ASSERT_TRUE(db.Commit());
  EXPECT_EQ(countSeenByOthers(), "1");
  watcher.Close();
}

TEST(MysqlDatabaseStatements, ColumnTypesAndAttributes) {
  struct Case {
    std::int32_t code, length;
    const char* type;
  };
  const Case types[] = {{3, 0, "int"},
                        {4, 0, "Float"},
                        {5, 0, "Double"},
                        {8, 0, "BigInt"},
                        {12, 0, "datetime"},
                        {102, 0, "Bool"},
                        {253, 0, "VarChar(100)"},
                        {253, -3, "VarChar(100)"},
                        {253, 20, "VarChar(20)"},
                        {25205, 0, "LongBlob"},
                        {25206, 0, "LongText"},
                        {7, 0, ""}};
  for (const Case& c : types) {
    SCOPED_TRACE(c.code);
    // For VarChar, lengths of 0 or below fall back to 100, and the unknown code 7 gives an empty
    // name.
    EXPECT_EQ(db::MysqlDatabase::ColumnTypeName({"x", c.code, "", c.length, 0}), c.type);
  }
  EXPECT_EQ(db::MysqlDatabase::ColumnAttributes({"x", 3, "", 0, 0}), "");
  // Each attribute ends with a space, including the last one.
  EXPECT_EQ(db::MysqlDatabase::ColumnAttributes({"x", 3, "", 0, 1 | 2 | 32 | 64 | 128 | 512 | 4}),
            "PRIMARY KEY AUTO_INCREMENT UNSIGNED ZEROFILL BINARY NOT NULL ");
}

}  // namespace
