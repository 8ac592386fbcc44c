/*
 * Defines the program-wide state that the windows share. The containers and the database objects
 * live on the heap: they are null until CreateGlobals runs and null again after FreeGlobals, so
 * code that reaches through them must run between SetUpGlobals and OnProgramExit. FreeGlobals
 * destroys the recordset and connection before deleting them, and resets every text and number.
 */
#include "app/globals.h"

#include "database/db_kind.h"

namespace app {

std::vector<BankEntry>* BankList = nullptr;
db::DbRecordset* SharedRecordset = nullptr;
db::DbConnection* SharedConnection = nullptr;
std::vector<std::string>* LayoutChildren = nullptr;
std::vector<LayoutRatio>* LayoutRatios = nullptr;
std::vector<NumberLabel>* NumberLabels = nullptr;
std::vector<QuestionRecord>* Questions = nullptr;

std::int32_t LayoutCount = 0;
std::int32_t RandomOrder = 0;
std::int32_t CurrentQuestion = 0;
std::string ShownCorrectAnswer;
std::string ShownQuestionId;
std::string ShownQuestionType;
std::string UserNumber;
std::string UserIdentity;
std::string RunDirectory;
std::int32_t CurrentPage = 0;
std::int32_t PageCount = 0;
std::int32_t TimeLimitSeconds = 0;
std::int32_t HoursLeft = 0;
std::int32_t MinutesLeft = 0;
std::int32_t SecondsLeft = 0;

void CreateGlobals() {
  BankList = new std::vector<BankEntry>();
  SharedRecordset = new db::DbRecordset();
  SharedConnection = new db::DbConnection();  // its sheet is made and initialised with it
  LayoutChildren = new std::vector<std::string>();
  LayoutRatios = new std::vector<LayoutRatio>();
  NumberLabels = new std::vector<NumberLabel>();
  Questions = new std::vector<QuestionRecord>();
}

void SetUpGlobals() {
  CreateGlobals();
  db::CreateConnectors();
}

void FreeGlobals() {
  delete BankList;
  BankList = nullptr;
  // The null check lets FreeGlobals run even when CreateGlobals never did.
  if (SharedRecordset) SharedRecordset->Destroy();
  delete SharedRecordset;
  SharedRecordset = nullptr;
  if (SharedConnection) SharedConnection->Destroy();
  delete SharedConnection;
  SharedConnection = nullptr;
  delete LayoutChildren;
  LayoutChildren = nullptr;
  delete LayoutRatios;
  LayoutRatios = nullptr;
  delete NumberLabels;
  NumberLabels = nullptr;
  ShownCorrectAnswer.clear();
  ShownQuestionId.clear();
  ShownQuestionType.clear();
  delete Questions;
  Questions = nullptr;
  UserNumber.clear();
  UserIdentity.clear();
  RunDirectory.clear();
  LayoutCount = 0;
  RandomOrder = 0;
  CurrentQuestion = 0;
  CurrentPage = 0;
  PageCount = 0;
  TimeLimitSeconds = 0;
  HoursLeft = 0;
  MinutesLeft = 0;
  SecondsLeft = 0;
}

void OnProgramExit() {
  // FreeGlobals runs first, so the recordset and connection are destroyed while the connectors
  // still exist, the reverse of the order in SetUpGlobals.
  FreeGlobals();
  db::DestroyConnectors();
}

}  // namespace app
