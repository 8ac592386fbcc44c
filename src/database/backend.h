// The back-end behind the two facades: one interface over the SQLite and MySQL connector
// objects, chosen by DbKind in SelectedBackend and nowhere else.
#pragma once

#include <cstdint>
#include <string>

#include "database/db_values.h"

namespace db {

// Every operation of this base answers false, 0 or "" and does nothing: it serves when DbKind
// selects no back-end.
class Backend {
 public:
  virtual ~Backend() = default;

  // Connection.
  virtual bool Open(const std::string& host, const std::string& user, const std::string& password,
                    const std::string& database, const std::string& charset);
  // Runs every statement of the text (a script).
  virtual bool Execute(const std::string& statement);
  // Runs the text's one statement; a text with a second one is refused and nothing runs.
  virtual bool ExecuteSingle(const std::string& statement);
  // The rows the last statement changed.
  virtual int Changes();
  virtual void Close() {}
  virtual bool CreateTable(const std::string& table);
  virtual bool AddColumn(const std::string& table, const std::string& column);
  virtual bool Commit();
  virtual bool Rollback();
  virtual bool BeginTransaction();
  virtual std::string ErrorText();
  virtual std::string VersionText();
  virtual bool Vacuum();
  virtual bool ClearTable(const std::string& table);
  virtual bool DropTable(const std::string& table);

  // The shared cursor.
  virtual bool Attach();
  virtual bool Query(const std::string& text, int mode);
  virtual bool First();
  virtual bool Last();
  virtual bool Next();
  virtual int RowCount();
  virtual void CloseResult() {}
  virtual int ColumnIndex(const std::string& column);
  virtual std::string ColumnName(int column);
  virtual int ColumnCount();
  virtual bool ReadText(const std::string& column, std::string& text);
  virtual bool ReadFloat(const std::string& column, float& value);
  virtual bool ReadBool(const std::string& column, bool& value);
  virtual bool ReadDateTime(const std::string& column, DateTime& value);
  virtual bool ReadDouble(const std::string& column, double& value);
  virtual bool ReadInt64(const std::string& column, std::int64_t& value);
  virtual bool ReadBytes(const std::string& column, ByteSet& value);
  virtual bool WriteValue(const std::string& table, const std::string& column,
                          const std::string& condition, const ByteSet& value);
};

// DbKindSqlite: the SQLite connectors; DbKindMysql: the MySQL connectors; any other value,
// or connectors not created: the back-end that does nothing.
Backend& SelectedBackend();

}  // namespace db
