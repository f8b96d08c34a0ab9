#pragma once
// Work long enough for a person to notice, done on a worker thread while this thread goes
// on dispatching window events, so that the windows keep painting and moving meanwhile.
#include <functional>

#include "platform/Clock.h"

namespace cofrix::common {

// Runs the work on a worker and returns once it has finished, processing the pending events
// every few milliseconds meanwhile. The work must not touch what those events may touch:
// it gets copies, and the caller's window ignores its own input until this returns.
void RunBesideEvents(platform::EventPump& events, const std::function<void()>& work);

}  // namespace cofrix::common
