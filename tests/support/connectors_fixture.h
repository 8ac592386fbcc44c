// A fixture for tests of the two database facades: the four connectors are made fresh for
// every test and closed and destroyed after it, and the back-end selector starts and ends
// at 0.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "database/db_connection.h"
#include "database/db_kind.h"
#include "database/db_recordset.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"
#include "support/test_support.h"

namespace testing_support {

class ConnectorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db::DbKind = 0;
    db::CreateConnectors();
  }
  void TearDown() override {
    db::SharedSqliteRecordset->Close();
    db::SharedSqliteDatabase->Close();
    db::DestroyConnectors();
    db::DbKind = 0;
  }

  // Opens the SQLite file `path` (made when missing) and attaches the test's cursor to it.
  void OpenSqlite(const std::string& path) {
    ASSERT_TRUE(connection.Open(path, db::DbKindSqlite)) << path;
    ASSERT_TRUE(recordset.Attach(connection));
  }

  TempDir dir;
  db::DbConnection connection;
  db::DbRecordset recordset;
};

}  // namespace testing_support
