/*
 * Turns the connection's operations into MySQL client calls and SQL texts built by concatenation.
 * The MysqlConnection holder is shared by copies from Clone and by the cursors made in
 * ListFirstColumn and TableExists, so Close through one ends it for all of them. Execute drains
 * every result set and records the changed-row count; Run only sends a text and reports whether
 * the server accepted it.
 */
#include "database/mysql_database.h"

#include <mysql.h>

namespace db {
namespace {

// A null pointer from the library becomes "".
std::string CopyText(const char* text) { return text ? std::string(text) : std::string(); }

// For Name "id", TypeCode 3 and Flags 2 the text is "id int PRIMARY KEY  "; an unknown code leaves
// the type empty.
std::string ColumnText(const MysqlFieldDefinition& d) {
  return d.Name + " " + MysqlDatabase::ColumnTypeName(d) + " " +
         MysqlDatabase::ColumnAttributes(d) + " ";
}

}  // namespace

// Keeps the connection: only the host text and the column list are cleared.
void MysqlDatabase::Destroy() {
  host_.clear();
  columns_.clear();
}

MysqlDatabase MysqlDatabase::Clone() const { return *this; }

// Gated on the handle, so a closed connection reports 0 whatever the last Execute stored.
int MysqlDatabase::Changes() const { return connection_.Get() ? changes_ : 0; }

bool MysqlDatabase::SetOption(std::int32_t option, const std::string& value) {
  MYSQL* handle = connection_.Get();
  if (!handle) return false;
  return mysql_options(handle, static_cast<mysql_option>(option), value.c_str()) == 0;
}

bool MysqlDatabase::Connect(const std::string& host, const std::string& database,
                            const std::string& user, const std::string& password, std::int16_t port,
                            const std::string& charset) {
  host_ = host;
  // A handle held before is left to the copies and cursors that share it;
  // DbConnection::Open closes it first.
  connection_ = MysqlConnection(mysql_init(nullptr));
  MYSQL* handle = connection_.Get();
  if (!handle) return false;
  const auto widenedPort = static_cast<unsigned int>(static_cast<int>(port));
  if (mysql_real_connect(handle, host.c_str(), user.c_str(), password.c_str(), database.c_str(),
                         widenedPort, nullptr, 0) != handle) {
    return false;
  }
  // The connection counts as made only when the character set is accepted too; the handle stays
  // held either way.
  return mysql_set_character_set(handle, charset.c_str()) == 0;
}

void MysqlDatabase::Close() {
  if (!connection_.Held()) return;
  // Close ends the handle for every sharer; Reset then drops this holder, since Held, and so
  // IsConnected, would stay true without it.
  connection_.Close();
  connection_.Reset();
  columns_.clear();
}

bool MysqlDatabase::Execute(const std::string& statement) {
  // Zeroed first, so any failure below leaves Changes at 0.
  changes_ = 0;
  MYSQL* handle = connection_.Get();
  if (!handle) return false;
  if (mysql_real_query(handle, statement.data(), statement.size()) != 0) return false;
  // Every result set must be read before the next statement, or the connection answers
  // "Commands out of sync" from then on.
  const bool first = StoreResult(handle).Get() || mysql_field_count(handle) == 0;
  // No columns means a statement without rows, whose changed-row count is the one to keep.
  if (mysql_field_count(handle) == 0) {
    // Taken now: asking for a further result clears the library's count.
    const my_ulonglong rows = mysql_affected_rows(handle);
    // All ones marks an error and leaves 0; a larger count is clamped, so 5000000000 rows report
    // 2147483647.
    if (rows != static_cast<my_ulonglong>(-1))
      changes_ = rows > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(rows);
  }
  // Drained even when the first result failed, so the connection stays in step; both parts must
  // succeed.
  return ReadAwayFurtherResults(handle) && first;
}

std::string MysqlDatabase::VersionText(int selector) const {
  if (selector == 0) {
    MYSQL* handle = connection_.Get();
    return handle ? CopyText(mysql_get_server_info(handle)) : std::string();
  }
  // Only the server's version needs a handle; the client library's answers without a connection.
  if (selector == 1) return CopyText(mysql_get_client_info());
  return {};
}

std::string MysqlDatabase::ErrorText() const {
  MYSQL* handle = connection_.Get();
  return handle ? CopyText(mysql_error(handle)) : std::string();
}

std::uint32_t MysqlDatabase::ErrorCode() const {
  MYSQL* handle = connection_.Get();
  return handle ? mysql_errno(handle) : 0;
}

bool MysqlDatabase::Run(const std::string& statement) {
  MYSQL* handle = connection_.Get();
  // Sends the text up to its first zero byte; the result is only whether the server accepted it.
  return handle && mysql_query(handle, statement.c_str()) == 0;
}

bool MysqlDatabase::UseDatabase(const std::string& name) { return Run("use " + name); }

bool MysqlDatabase::CreateDatabase(const std::string& name) {
  return Run("create database " + name);
}

bool MysqlDatabase::DropDatabase(const std::string& name) { return Run("drop database " + name); }

std::string MysqlDatabase::ListFirstColumn(const std::string& statement) {
  MysqlRecordset cursor;
  cursor.Attach(*this);
  std::string names;
  // Query already fetched the first row, so each pass reads the current row before moving on:
  // names a and b give "a,b,".
  if (cursor.Query(statement)) {
    const std::uint64_t rows = cursor.RowCount();
    for (std::uint64_t i = 0; i < rows; ++i) {
      names += VariantText(cursor.ReadVariant(0)) + ",";
      cursor.Next();
    }
    cursor.Close();
  }
  cursor.Destroy();
  return names;
}

std::string MysqlDatabase::ListDatabases() { return ListFirstColumn("show databases"); }

bool MysqlDatabase::CreateTable(const std::string& table,
                                const std::vector<MysqlFieldDefinition>& definitions) {
  std::string statement = "create table " + table;
  if (!definitions.empty()) {
    statement += " (";
    for (std::size_t i = 0; i < definitions.size(); ++i) {
      if (i > 0) statement += ",";
      statement += ColumnText(definitions[i]);
    }
    statement += ")";
  }
  return Run(statement);
}

std::string MysqlDatabase::ColumnAttributes(const MysqlFieldDefinition& definition) {
  static const struct {
    std::int32_t bit;
    const char* text;
  } kAttributes[] = {{2, "PRIMARY KEY "}, {512, "AUTO_INCREMENT "}, {32, "UNSIGNED "},
                     {64, "ZEROFILL "},   {128, "BINARY "},         {1, "NOT NULL "}};
  std::string text;
  // Texts follow the table's order, not the bits' values: Flags 3 gives "PRIMARY KEY NOT NULL ".
  for (const auto& a : kAttributes) {
    if (definition.Flags & a.bit) text += a.text;
  }
  return text;
}

std::string MysqlDatabase::ColumnTypeName(const MysqlFieldDefinition& definition) {
  // Codes outside the list give "", which leaves an empty type in the column text.
  switch (definition.TypeCode) {
    case 3:
      return "int";
    case 4:
      return "Float";
    case 5:
      return "Double";
    case 8:
      return "BigInt";
    case 12:
      return "datetime";
    case 102:
      return "Bool";
    case 253:
      // A Length of 0 or below becomes "VarChar(100)"; Length 40 gives "VarChar(40)".
      return "VarChar(" + std::to_string(definition.Length < 1 ? 100 : definition.Length) + ")";
    case 25205:
      return "LongBlob";
    case 25206:
      return "LongText";
    default:
      return {};
  }
}

bool MysqlDatabase::DropTable(const std::string& table) { return Run("DROP TABLE " + table); }

bool MysqlDatabase::ClearTable(const std::string& table) { return Run("Delete From " + table); }

std::string MysqlDatabase::ListTables(const std::string& database) {
  return ListFirstColumn("show tables from " + database);
}

bool MysqlDatabase::TableExists(const std::string& table) {
  MysqlRecordset cursor;
  cursor.Attach(*this);
  // Any failed query, a missing connection included, reads as no such table.
  const bool exists = cursor.Query("Select * From " + table);
  if (exists) cursor.Close();
  cursor.Destroy();
  return exists;
}

bool MysqlDatabase::CreateIndex(const std::string& table, const std::string& columns,
                                const std::string& name) {
  return Run("create index " + name + " on " + table + "(" + columns + ")");
}

bool MysqlDatabase::DropIndex(const std::string& table, const std::string& name) {
  return Run("drop index " + name + " on " + table);
}

bool MysqlDatabase::RenameTable(const std::string& table, const std::string& newName) {
  return Run("alter table " + table + " rename to " + newName);
}

bool MysqlDatabase::AddColumn(const std::string& table, const MysqlFieldDefinition& definition) {
  return Run("alter table " + table + " add column " + ColumnText(definition));
}

bool MysqlDatabase::BeginTransaction() { return Run("START TRANSACTION"); }

bool MysqlDatabase::Commit() { return Run("COMMIT"); }

bool MysqlDatabase::Rollback() { return Run("ROLLBACK"); }

}  // namespace db
