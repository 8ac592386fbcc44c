// A connection to a MySQL (MariaDB) server.
#pragma once

#include <string>

namespace db {

class MysqlDatabase {
 public:
  void Destroy() {}
  MysqlDatabase Clone() const { return *this; }
  bool Connect(const std::string& host, const std::string& database, const std::string& user,
               const std::string& password, int port, const std::string& charset) {
    (void)host, (void)database, (void)user, (void)password, (void)port, (void)charset;
    return false;
  }
  void Close() {}
  bool Execute(const std::string& statement) {
    (void)statement;
    return false;
  }
};

}  // namespace db
