// The practice screen: one question at a time, number labels, countdown, favourites.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Window;
}

namespace app {

// Loads the practice window non-modal over the questions in `Questions`.
platform::Window* OpenPracticeWindow();
// Stops the practice window's countdown (hand-in); stopping a stopped countdown does nothing.
void StopCountdown(platform::Window& practice);

// One second of the countdown of `practice` (what its timer runs).
void CountdownTick(platform::Window& practice);
bool CountdownRunning(platform::Window& practice);

// Copies of the eight fields of question k (1-based, within the loaded questions).
void ReadQuestion(std::int32_t k, std::string& Title, std::string& Tmnr, std::string& Answer,
                  std::string& id, std::string& did, std::string& type, std::string& error,
                  std::string& chosen);

// The name of the label control that shows question k while k's page is shown. Only the
// labels of one page exist as controls; page p shows questions (p-1)*100+1 .. p*100.
std::string NumberLabelControlName(std::int32_t k);

// The administrator's user number: key "admin" of section "nev" in config.ini beside the
// program, "806402" when the file or key is missing.
std::string AdministratorUserNumber();

}  // namespace app
