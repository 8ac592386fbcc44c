// A connection to a MySQL (MariaDB) server, with its database, table, index and transaction
// statements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/handles.h"
#include "database/mysql_recordset.h"

namespace db {

// One column for CreateTable and AddColumn. TypeCode and Flags follow the library's numbers
// (see ColumnTypeName and ColumnAttributes).
struct MysqlFieldDefinition {
  std::string Name;
  std::int32_t TypeCode = 0;
  std::string DefaultText;  // not used by the MySQL statements
  std::int32_t Length = 0;  // width of a VarChar column; below 1 means 100
  std::int32_t Flags = 0;
};

class MysqlDatabase {
 public:
  void Destroy();
  MysqlDatabase Clone() const;

  bool SetOption(std::int32_t option, const std::string& value);
  // Makes a new handle each time; it stays held even when the connection fails, until Close.
  // A handle held before stays with the copies and cursors that share it.
  bool Connect(const std::string& host, const std::string& database,
               const std::string& user = "Root", const std::string& password = {},
               std::int16_t port = 3306, const std::string& charset = "GBK");
  void Close();
  // Copies share the connection: Close through any of them ends it for all, and for the
  // cursors attached to it.
  bool IsConnected() const { return connection_.Held(); }
  // Null when no handle is held or it was closed.
  st_mysql* GetHandle() const { return connection_.Get(); }
  // Takes over the open handle `handle` from whichever object holds it; a handle that no
  // object holds open leaves this one without a connection.
  void SetHandle(st_mysql* handle) { connection_ = MysqlConnection::Find(handle); }
  const MysqlConnection& Connection() const { return connection_; }
  void ShareConnection(const MysqlConnection& connection) { connection_ = connection; }
  // Reads and frees every result set the statement yields, so the connection stays usable.
  // The connection runs no second statement of a text: the server refuses such a text.
  bool Execute(const std::string& statement);
  // The rows the last statement run by Execute changed; 0 without a connection or after a
  // failed statement.
  int Changes() const;
  // 0: the server's version; 1: the client library's; anything else: "".
  std::string VersionText(int selector = 0) const;
  std::string ErrorText() const;
  std::uint32_t ErrorCode() const;
  bool UseDatabase(const std::string& name);
  bool CreateDatabase(const std::string& name);
  bool DropDatabase(const std::string& name);
  // Every name followed by ",", the last one too; "" when none or on failure.
  std::string ListDatabases();
  bool CreateTable(const std::string& table, const std::vector<MysqlFieldDefinition>& definitions);
  static std::string ColumnAttributes(const MysqlFieldDefinition& definition);
  static std::string ColumnTypeName(const MysqlFieldDefinition& definition);
  bool DropTable(const std::string& table);
  bool ClearTable(const std::string& table);
  std::string ListTables(const std::string& database);
  bool TableExists(const std::string& table);
  bool CreateIndex(const std::string& table, const std::string& columns, const std::string& name);
  bool DropIndex(const std::string& table, const std::string& name);
  bool RenameTable(const std::string& table, const std::string& newName);
  bool AddColumn(const std::string& table, const MysqlFieldDefinition& definition);
  bool BeginTransaction();
  bool Commit();
  bool Rollback();

 private:
  bool Run(const std::string& statement);
  std::string ListFirstColumn(const std::string& statement);

  MysqlConnection connection_;
  std::string host_;
  std::vector<MysqlColumnInfo> columns_;
  int changes_ = 0;  // rows changed by the last statement Execute ran
};

}  // namespace db
