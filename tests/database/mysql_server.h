// The private MariaDB server that scripts/mariadb-test-server.sh starts, and a fixture that
// gives every test a fresh GBK database on it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "database/mysql_database.h"

namespace mysql_testing {

struct Server {
  std::string host, socket, user, password, database;
  int port = 0;
};

inline std::optional<Server> ServerFromEnvironment() {
  auto get = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
  };
  Server s{get("EXAM_MYSQL_HOST"),     get("EXAM_MYSQL_SOCKET"),
           get("EXAM_MYSQL_USER"),     get("EXAM_MYSQL_PASSWORD"),
           get("EXAM_MYSQL_DATABASE"), std::atoi(get("EXAM_MYSQL_PORT").c_str())};
  if (s.host.empty() || s.user.empty() || s.port <= 0) return std::nullopt;
  // Connections to "localhost" go through the client library's default socket.
  if (!s.socket.empty()) setenv("MYSQL_UNIX_PORT", s.socket.c_str(), 1);
  return s;
}

inline bool ServerRequired() {
  const char* v = std::getenv("REQUIRE_MYSQL");
  return v && std::string(v) == "1";
}

// Skips the test without a server, or fails it when the run requires one.
#define EXAM_NEED_MYSQL(server)                                                            \
  do {                                                                                     \
    server = mysql_testing::ServerFromEnvironment();                                       \
    if (!server) {                                                                         \
      if (mysql_testing::ServerRequired()) FAIL() << "REQUIRE_MYSQL=1 but no test server"; \
      GTEST_SKIP() << "no MariaDB test server (run ./test.sh)";                            \
    }                                                                                      \
  } while (0)

// Each test gets its own database (GBK), so tests may run side by side on one server.
class MysqlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EXAM_NEED_MYSQL(server);
    scratch = "exam_t" + std::to_string(getpid());
    ASSERT_TRUE(Connect(admin, server->database)) << admin.ErrorText();
    admin.Execute("drop database if exists " + scratch);
    ASSERT_TRUE(admin.Execute("create database " + scratch + " character set gbk"))
        << admin.ErrorText();
    ASSERT_TRUE(Connect(db, scratch)) << db.ErrorText();
  }
  void TearDown() override {
    db.Close();
    if (admin.IsConnected()) admin.Execute("drop database if exists " + scratch);
    admin.Close();
  }

  bool Connect(db::MysqlDatabase& connection, const std::string& database,
               const std::string& charset = "GBK") {
    return connection.Connect(server->host, database, server->user, server->password,
                              static_cast<std::int16_t>(server->port), charset);
  }

  // First column of the first row of a statement on `db`, "" when none.
  std::string One(const std::string& sql) {
    db::MysqlRecordset rs;
    rs.Attach(db);
    std::string text;
    EXPECT_TRUE(rs.Query(sql)) << sql << ": " << db.ErrorText();
    rs.ReadText(rs.ColumnName(0), text);
    rs.Close();
    return text;
  }

  std::optional<Server> server;
  std::string scratch;
  db::MysqlDatabase admin;
  db::MysqlDatabase db;
};

}  // namespace mysql_testing
