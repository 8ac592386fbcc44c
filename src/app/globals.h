// The process-wide state of the application, created at start-up and released at exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/db_connection.h"
#include "database/db_recordset.h"

namespace app {

// One bank file found at start-up.
struct BankEntry {
  std::string path;   // GBK
  std::string title;  // GBK
};

// One question in memory.
struct QuestionRecord {
  std::string Title;
  std::string Tmnr;  // the options joined by "|"
  std::string Answer;
  std::string Chosen;  // the user's answer
  std::string id;
  std::string did;    // number of options
  std::string type;   // "0" single choice, "1" multiple choice, "2" true/false
  std::string error;  // favourite flag, "1" or "0"
};

// A child window captured by the proportional layout, with its place as fractions of
// its parent's client area.
struct LayoutRatio {
  double left = 0, top = 0, width = 0, height = 0;
};

// The look of one question's number label in the practice window. Only the labels of the
// page shown exist as controls; they are drawn from this.
struct NumberLabel {
  int border = 0;                // 1 sunken (the current question), 2 raised
  std::uint32_t textColour = 0;  // 0x00BBGGRR
  std::uint32_t backColour = 0;
};

extern std::vector<BankEntry>* BankList;
extern db::DbRecordset* SharedRecordset;
extern db::DbConnection* SharedConnection;
extern std::vector<std::string>* LayoutChildren;
extern std::vector<LayoutRatio>* LayoutRatios;
extern std::vector<NumberLabel>* NumberLabels;
extern std::vector<QuestionRecord>* Questions;

extern std::int32_t LayoutCount;
extern std::int32_t RandomOrder;
extern std::int32_t CurrentQuestion;
extern std::string ShownCorrectAnswer;
extern std::string ShownQuestionId;
extern std::string ShownQuestionType;
extern std::string UserNumber;
extern std::string UserIdentity;
extern std::string RunDirectory;
extern std::int32_t CurrentPage;
extern std::int32_t PageCount;
extern std::int32_t TimeLimitSeconds;
extern std::int32_t HoursLeft;
extern std::int32_t MinutesLeft;
extern std::int32_t SecondsLeft;

// CreateGlobals, then the database layer's connectors.
void SetUpGlobals();
void CreateGlobals();
// Releases every global in its fixed order; the text globals become "", the numbers 0.
void FreeGlobals();
// The exit routine: FreeGlobals, then the connectors. No connection is closed.
void OnProgramExit();

}  // namespace app
