#include "app/bank_discovery.h"

#include <vector>

#include "app/file_search.h"
#include "app/globals.h"
#include "database/db_kind.h"
#include "platform/core/files.h"

namespace app {

bool OpenBank(const std::string& file, const std::string& password) {
  // A bank file that went away after it was listed must not come back as an empty bank,
  // nor may the bank opened before it answer in its place.
  if (!platform::FileExists(file)) {
    SharedConnection->Close();
    return false;
  }
  return SharedConnection->Open({}, {}, password, file, {}, db::DbKindSqlite);
}

void ReadConfigRow(std::string& name, std::string& key) {
  SharedRecordset->ReadText("name", name);
  SharedRecordset->ReadText("key", key);
}

void EnumerateBanks() {
  const std::string dir = platform::RunDirectory() + "/db/";
  std::vector<std::string> files;
  FindFiles(dir, "*.db", files, true, false, false);
  BankList->assign(files.size(), BankEntry{});
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A name the program's code page cannot hold comes back with "?" in it, and a file can
    // go between the listing and here: opening such a path would create a stray empty bank
    // in the folder. Its row stays empty.
    if (!platform::FileExists(files[i])) continue;
    OpenBank(files[i], "");
    SharedRecordset->Attach(*SharedConnection);
    // Up to 100 rows in random order, the rows named "name" first: however large the
    // table, the title's row is always among them.
    SharedRecordset->Query("SELECT * FROM config  ORDER BY name='name' DESC, RANDOM() limit 100");
    const int m = SharedRecordset->RowCount();
    for (int j = 1; j <= m; ++j) {
      std::string name, key;
      ReadConfigRow(name, key);
      if (name == "name") (*BankList)[i] = BankEntry{files[i], key};
      SharedRecordset->Next();
    }
  }
}

}  // namespace app
