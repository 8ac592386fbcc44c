// The practice window's one-hour countdown and the favourite toggle.
#include "app/globals.h"
#include "app/practice_window.h"
#include "app/practice_window_internal.h"
#include "app/sql_text.h"
#include "app/text_rules.h"
#include "platform/core/text.h"
#include "platform/ui/ui.h"

namespace app {

using platform::Window;

namespace {

std::string TwoDigits(std::int32_t value) {
  std::string text = std::to_string(value);
  // For example, 5 gives "05", while 12 stays "12".
  return value < 10 ? "0" + text : text;
}

}  // namespace

namespace practice {

namespace {

void OnFavouriteLabelMouseDown(Window& window) {
  const std::int32_t k = CurrentQuestion;
  if (k < 1 || k > QuestionCount()) return;
  // The current label text decides the direction: if it contains the "not favourited" text, the
  // flag becomes "1"; otherwise it becomes "0".
  const bool mark = ContainsText(window.Text("透明标签13"), platform::Gbk("未收藏"));
  const std::string flag = mark ? "1" : "0";
  const std::string statement =
      "UPDATE KS_SJTK SET error='" + flag + "' WHERE (id=" + SqlIdValue(ShownQuestionId) + ")";
  // The screen never claims a flag the bank file does not hold.
  if (!SharedConnection || !SharedConnection->Execute(statement)) {
    platform::ShowMessage(platform::Gbk("收藏失败，题库文件无法写入！"), 16,
                          platform::Gbk("错误："));
    return;
  }
  // Another program may have deleted the question since the practice began.
  if (SharedConnection->Changes() == 0) {
    platform::ShowMessage(platform::Gbk("收藏失败，题库中找不到这道题！"), 16,
                          platform::Gbk("错误："));
    return;
  }
  (*Questions)[static_cast<std::size_t>(k - 1)].error = flag;
  window.SetText("透明标签13", platform::Gbk(mark ? "★已收藏（点击取消）" : "☆未收藏（点击收藏）"));
}

}  // namespace

// What the countdown's timer runs every second.
void CountdownTimerProc(Window& window) { CountdownTick(window); }

void StartCountdown(Window& window) {
  Window* target = &window;
  // The timer fires every 1000 ms. The counters below are set right after the timer starts, before
  // its first tick can run.
  StateOf(window).timerId = platform::StartTimer(1000, [target] { CountdownTimerProc(*target); });
  TimeLimitSeconds = 3600;
  // 3600 seconds gives 1 hour, 0 minutes and 0 seconds.
  HoursLeft = TimeLimitSeconds / 3600;
  MinutesLeft = TimeLimitSeconds / 60 - HoursLeft * 60;
  SecondsLeft = TimeLimitSeconds % 60;
}

void BindFavouriteHandler(Window& window) {
  window.Bind("透明标签13", platform::kLeftMousePressed,
              [](Window& w, const platform::ControlEvent&) { OnFavouriteLabelMouseDown(w); });
}

}  // namespace practice

void CountdownTick(Window& practice) {
  // When seconds are at 0, they wrap to 59 and a minute is taken. With no minutes left, the tick
  // ends there without redrawing.
  if (SecondsLeft != 0) {
    --SecondsLeft;
  } else {
    SecondsLeft = 59;
    if (MinutesLeft == 0) return;
    --MinutesLeft;
  }
  // When minutes reach 0 while hours remain, an hour becomes 59 minutes.
  if (MinutesLeft == 0 && HoursLeft != 0) {
    MinutesLeft = 59;
    --HoursLeft;
  }
  practice.SetText("时间", std::to_string(HoursLeft) + ":" + TwoDigits(MinutesLeft) + ":" +
                               TwoDigits(SecondsLeft));
  // The countdown stops when minutes and seconds are both 0; hours are not checked. For example,
  // 0:00:01 ticks to 0:00:00, which is shown, and then the timer stops.
  if (MinutesLeft == 0 && SecondsLeft == 0) StopCountdown(practice);
}

bool CountdownRunning(Window& practice) {
  // A timerId of 0 means no timer is running, and a window with no state counts as not running.
  const practice::WindowState* state = practice::FindState(practice);
  return state && state->timerId != 0;
}

void StopCountdown(Window& practice) {
  practice::WindowState* state = practice::FindState(practice);
  // Stopping twice, or stopping a window with no state, does nothing.
  if (!state || state->timerId == 0) return;
  platform::StopTimer(state->timerId);
  state->timerId = 0;
}

}  // namespace app
