#pragma once
#include "platform/Clock.h"

namespace cofrix::platform::posix {

// The Linux build has no window layer of its own yet, so no window events ever wait.
class PosixEventPump final : public EventPump {
 public:
  void ProcessPendingEvents() override {}
};

}  // namespace cofrix::platform::posix
