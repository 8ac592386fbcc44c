// The exam-entry window: user number and identity, then the questions of the open result
// are loaded into Questions and the practice window replaces this one.
#pragma once

#include <string>

namespace platform {
class Window;
}

namespace app {

// Rebuilds Questions from the open result of SharedRecordset, showing the progress on
// `window`'s bar and percent label, then closes the result (its row count stays readable).
void LoadQuestions(platform::Window& window);
// The percent label's text: position × 100 / maximum in integers, and "%".
std::string PercentText(int position, int maximum);
void ReadQuestionRow(std::string& id, std::string& title, std::string& tmnr, std::string& answer,
                     std::string& did, std::string& type, std::string& error);
// Replaces the texts of Questions[i] (1-based).
void StoreQuestion(std::string title, std::string id, std::string tmnr, std::string answer,
                   std::string chosen, std::string did, std::string type, std::string error, int i);

namespace ExamEntryWindow {

// Loads the window non-modal.
platform::Window* Load();
void OnCreated(platform::Window& window);
void OnEnterExamClicked(platform::Window& window);

}  // namespace ExamEntryWindow
}  // namespace app
