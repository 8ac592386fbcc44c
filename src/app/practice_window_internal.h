// What the files of the practice window share: its per-window state and the helpers that
// draw the number labels from `NumberLabels`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/ui/ui.h"

namespace app::practice {

inline constexpr int kLabelsPerPage = 100;
inline constexpr int kLabelsPerRow = 25;
inline constexpr int kLabelPitch = 31;

// The state of one open practice window beyond the globals.
struct WindowState {
  int timerId = 0;  // 0 when the countdown is not running
  // One entry per label control of the page (at most 100): the question it shows
  // (0 hidden, -1 not drawn yet) and the look it has now.
  std::vector<std::int32_t> slotQuestion;
  std::vector<NumberLabel> slotLook;
};

// The state of `window`; made on first use, dropped when the window goes.
WindowState& StateOf(platform::Window& window);
WindowState* FindState(platform::Window& window);  // null when it has none
void ForgetState(platform::Window& window);

std::int32_t QuestionCount();

// Draws the label of question k from NumberLabels when its page is shown.
void RefreshNumberLabel(platform::Window& window, std::int32_t k);

// Answer recording and marking of the shown question.
std::string CollectMultiAnswer(platform::Window& window);
std::int32_t RecordAnswer(platform::Window& window, const std::string& answer);
void StoreChosenAnswer(const std::string& answer, std::int32_t k);
void BindAnsweringHandlers(platform::Window& window);

// Countdown and favourite.
void StartCountdown(platform::Window& window);
void BindFavouriteHandler(platform::Window& window);

}  // namespace app::practice
