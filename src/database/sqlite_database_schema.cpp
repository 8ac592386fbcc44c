// Schema, transaction and catalogue statements of the SQLite connection.
#include <sqlite3.h>

#include "database/conversion.h"
#include "database/sqlite_database.h"
#include "database/sqlite_recordset.h"

namespace db {
namespace {

bool HasFlag(std::int32_t flags, std::int32_t bit) { return (flags & bit) == bit; }

}  // namespace

// Maps the field's type code to the column type used by CreateTable and AddColumn. Codes 0 and 1
// both give Integer, and code 5 or any unlisted code gives an empty string, so the column gets no
// type. A text field of length 0 becomes VarChar(50), and length 20 becomes VarChar(20).
std::string SqliteDatabase::ColumnTypeName(const FieldDefinition& definition) const {
  switch (definition.TypeCode) {
    case 0:
    case 1:
      return "Integer";
    case 2:
      return "Double";
    case 3:
      return "VarChar(" + std::to_string(definition.Length == 0 ? 50 : definition.Length) + ")";
    case 4:
      return "Blob";
    case 6:
      return "BigInt";
    case 7:
      return "Float";
    case 8:
      return "Bit";
    case 9:
      return "DateTime";
    case 10:
      return "Text";
    default:
      return {};
  }
}

// Constraint words follow a fixed order: flag 1, then 2, then 4, then the default. Only Primary
// Key has no leading blank, so flags 6 gives ' AutoIncrement Not Null'. Flags 0 with no default
// gives an empty string. The default text is put in parentheses unchanged, so it must already be
// an SQL expression.
std::string SqliteDatabase::ColumnConstraints(const FieldDefinition& definition) const {
  std::string text;
  if (HasFlag(definition.Flags, 1)) text += "Primary Key";
  if (HasFlag(definition.Flags, 2)) text += " AutoIncrement";
  if (HasFlag(definition.Flags, 4)) text += " Not Null";
  if (!definition.DefaultText.empty()) text += " Default (" + definition.DefaultText + ")";
  return text;
}

// Builds one statement with the columns in the given order, each as name, type and constraints.
// With no definitions only 'create table name' is sent.
bool SqliteDatabase::CreateTable(const std::string& table,
                                 const std::vector<FieldDefinition>& definitions) {
  std::string sql = "create table " + table;
  if (!definitions.empty()) {
    sql += " (";
    for (std::size_t i = 0; i < definitions.size(); ++i) {
      const FieldDefinition& d = definitions[i];
      sql += d.Name + " " + ColumnTypeName(d) + " " + ColumnConstraints(d) + " ";
      // A comma follows every column but the last.
      if (i + 1 < definitions.size()) sql += ",";
    }
    sql += ")";
  }
  return ExecuteSingle(sql);
}

bool SqliteDatabase::DropTable(const std::string& table) {
  // With if exists, dropping a missing table succeeds without change.
  return ExecuteSingle("Drop table if exists " + table);
}

bool SqliteDatabase::ClearTable(const std::string& table) {
  // Without a where, every row is removed, while the table and its schema stay.
  return ExecuteSingle("Delete From " + table);
}

bool SqliteDatabase::RenameTable(const std::string& table, const std::string& newName) {
  return ExecuteSingle("alter table " + table + " rename to " + newName);
}

bool SqliteDatabase::TableExists(const std::string& table) {
  // A failed prepare, an empty statement or no row all leave count at 0, so the result is false.
  // The name must match exactly and is placed between quotes as given.
  const std::string u = GbkToUtf8(
      "select count(*) from sqlite_master where type='table' and tbl_name='" + table + "'");
  SqliteStatement statement;
  int count = 0;
  if (PrepareStatement(connection_.Get(), u, statement) == SQLITE_OK && statement.Get() &&
      sqlite3_step(statement.Get()) == SQLITE_ROW)
    count = sqlite3_column_int(statement.Get(), 0);
  return count > 0;
}

bool SqliteDatabase::AddColumn(const std::string& table, const FieldDefinition& definition) {
  // The column is written exactly as CreateTable writes one.
  return ExecuteSingle("alter table " + table + " add column " + definition.Name + " " +
                       ColumnTypeName(definition) + " " + ColumnConstraints(definition) + " ");
}

bool SqliteDatabase::CreateIndex(const std::string& table, const std::string& columns,
                                 const std::string& indexName) {
  // `columns` goes between the parentheses unchanged, so several columns are passed as one text
  // such as 'a,b'. With if not exists, repeating the call with the same index name succeeds
  // without change.
  return ExecuteSingle("create index if not exists " + indexName + " on " + table + "(" + columns +
                       ")");
}

bool SqliteDatabase::DropIndex(const std::string& indexName) {
  return ExecuteSingle("drop index if exists " + indexName);
}

bool SqliteDatabase::CreateView(const std::string& viewName, const std::string& select,
                                int temporary) {
  // Any non-zero `temporary` adds TEMPORARY, and `select` follows AS unchanged.
  return ExecuteSingle(std::string("CREATE ") + (temporary != 0 ? "TEMPORARY " : "") + "VIEW " +
                       viewName + " AS " + select);
}

bool SqliteDatabase::DropView(const std::string& viewName) {
  // Unlike DropTable, this and DropTrigger have no if exists, so dropping a missing view or
  // trigger fails.
  return ExecuteSingle("DROP VIEW " + viewName);
}

bool SqliteDatabase::CreateTrigger(const std::string& table, const std::string& triggerName,
                                   const std::string& body, int event, const std::string& columns,
                                   int timing, int temporary) {
  std::string sql = "CREATE ";
  if (temporary != 0) sql += "TEMPORARY ";
  sql += "TRIGGER " + triggerName + " ";
  // Timing 1 gives BEFORE, 2 gives AFTER, and any other value gives no timing word.
  if (timing == 1) sql += "BEFORE ";
  if (timing == 2) sql += "AFTER ";
  // Events 0 to 3 give INSERT, DELETE, UPDATE and UPDATE OF columns. `columns` is read only for
  // event 3, and any other event adds no event word.
  switch (event) {
    case 0:
      sql += "INSERT ";
      break;
    case 1:
      sql += "DELETE ";
      break;
    case 2:
      sql += "UPDATE ";
      break;
    case 3:
      sql += "UPDATE OF " + columns + " ";
      break;
    default:
      break;
  }
  // `body` goes between BEGIN and END unchanged, so each statement in it needs its own semicolon.
  sql += "ON " + table + " BEGIN " + body + " END";
  return ExecuteSingle(sql);
}

bool SqliteDatabase::DropTrigger(const std::string& triggerName) {
  return ExecuteSingle("DROP TRIGGER " + triggerName);
}

std::string SqliteDatabase::ListTables(int all) {
  if (!connection_.Get()) return {};
  std::string sql;
  // all 1 lists every table, and all 0 leaves out names starting with sqlite. Any other value
  // leaves sql empty.
  if (all == 1) sql = "select name as title from sqlite_master where type='table'";
  if (all == 0)
    sql =
        "select name as title from sqlite_master where type='table' and name not "
        "like('sqlite%')";
  SqliteRecordset cursor;
  if (!cursor.Attach(*this)) return {};
  // The names come back joined, each followed by a comma, as in 'a,b,'. No tables, no connection
  // or a failed attach give an empty string.
  std::string names;
  if (cursor.Query(sql, 1)) {
    const int rows = cursor.RowCount();
    // Each pass reads the current row and then steps, so rows 0 to rows-1 are visited in order.
    for (int k = 0; k < rows; ++k) {
      names += VariantText(cursor.ReadVariant("title")) + ",";
      cursor.Next();
    }
  }
  // Close ends the statement and Destroy clears the remembered text before the local cursor is
  // left.
  cursor.Close();
  cursor.Destroy();
  return names;
}

// Returns the sql column of the query's current row, or an empty string when there is no
// connection, the attach fails or the query fails.
std::string SqliteDatabase::CatalogueSql(const std::string& query) {
  if (!connection_.Get()) return {};
  SqliteRecordset cursor;
  if (!cursor.Attach(*this)) return {};
  std::string sql;
  if (cursor.Query(query, 1)) cursor.ReadText("sql", sql);
  cursor.Close();
  cursor.Destroy();
  return sql;
}

std::string SqliteDatabase::TableSql(const std::string& table) {
  // name and tbl_name are both the table's name, which matches only the table's own entry.
  return CatalogueSql("select sql from sqlite_master where type='table' and name='" + table +
                      "' and tbl_name='" + table + "'");
}

std::string SqliteDatabase::IndexSql(const std::string& table, const std::string& indexName) {
  // An index row carries its own name in name and the name of its table in tbl_name.
  return CatalogueSql("select sql from sqlite_master where type='index' and name='" + indexName +
                      "' and tbl_name='" + table + "'");
}

std::string SqliteDatabase::ViewSql(const std::string& viewName) {
  // A view's entry has the view's own name in both columns.
  return CatalogueSql("select sql from sqlite_master where type='view' and name='" + viewName +
                      "' and tbl_name='" + viewName + "'");
}

std::string SqliteDatabase::TriggerSql(const std::string& table, const std::string& triggerName) {
  // Like an index, a trigger row names itself in name and its table in tbl_name.
  return CatalogueSql("select sql from sqlite_master where type='trigger' and name='" +
                      triggerName + "' and tbl_name='" + table + "'");
}

// This, Commit and Rollback each send one plain statement. A second BeginTransaction before Commit
// or Rollback fails in SQLite.
bool SqliteDatabase::BeginTransaction() { return ExecuteSingle("BEGIN TRANSACTION"); }

bool SqliteDatabase::Commit() { return ExecuteSingle("COMMIT"); }

bool SqliteDatabase::Rollback() { return ExecuteSingle("ROLLBACK"); }

// sqlite3_interrupt only asks running statements on this connection to stop and returns at once.
// True means the request was made, not that anything stopped.
bool SqliteDatabase::Interrupt() {
  sqlite3* handle = connection_.Get();
  if (!handle) return false;
  sqlite3_interrupt(handle);
  return true;
}

bool SqliteDatabase::Vacuum() { return ExecuteSingle("VACUUM"); }

int SqliteDatabase::Changes() const {
  sqlite3* handle = connection_.Get();
  // The rows changed by the most recent insert, update or delete on this connection, or 0 without
  // a connection.
  return handle ? sqlite3_changes(handle) : 0;
}

bool SqliteDatabase::AttachDatabase(const std::string& file, const std::string& alias) {
  // The file name is quoted but the alias is not, so the alias must be a plain identifier.
  return ExecuteSingle("Attach Database '" + file + "' as " + alias);
}

bool SqliteDatabase::DetachDatabase(const std::string& alias) {
  return ExecuteSingle("Detach Database " + alias);
}

}  // namespace db
