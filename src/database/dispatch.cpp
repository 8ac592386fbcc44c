/*
 * Holds one process-wide hook in a function-local static; dispatching calls it only when one is
 * set.
 */
#include "database/dispatch.h"

#include <utility>

namespace db {
namespace {

std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void SetDispatchHook(std::function<void()> hook) { Hook() = std::move(hook); }

void DispatchPendingMessages() {
  if (Hook()) Hook()();
}

}  // namespace db
