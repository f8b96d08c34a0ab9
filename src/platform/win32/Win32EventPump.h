#pragma once
#include "platform/Clock.h"

namespace cofrix::platform::win32 {

// Dispatches the messages waiting in this thread's queue, as a modal loop would.
class Win32EventPump final : public EventPump {
 public:
  void ProcessPendingEvents() override;
};

}  // namespace cofrix::platform::win32
