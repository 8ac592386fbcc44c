// Finding the question banks at start-up and opening a bank by its path.
#pragma once

#include <string>

namespace app {

// Fills BankList from every *.db file directly in the run directory's db folder, titled
// by the config row named "name". Leaves SharedConnection open on the last file.
void EnumerateBanks();
// Opens a bank file through SharedConnection as SQLite; the result of the open. A file
// that is gone is not created: the connection is closed and the answer is false.
bool OpenBank(const std::string& file, const std::string& password);
// Reads the columns name and key of SharedRecordset's current row.
void ReadConfigRow(std::string& name, std::string& key);

}  // namespace app
