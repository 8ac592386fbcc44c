// The hook through which the long loops of the database layer (sheet saving, export) let
// the application handle pending window messages; the layer itself knows no user interface.
#pragma once

#include <functional>

namespace db {

// The application sets the platform's "dispatch pending messages" here; an empty hook (the
// default) does nothing.
void SetDispatchHook(std::function<void()> hook);
void DispatchPendingMessages();

}  // namespace db
