#pragma once
// Time that moves only as the test lets it: by hand (now), by a fixed step on each pass over
// events, and with whatever else the test wants done on a pass. It is the clock and the
// event pump at once, so that a wait that pumps events sees its own time go by.
#include <functional>

#include "platform/Clock.h"

namespace cofrix::test {

class FakeClock : public platform::Clock, public platform::EventPump {
 public:
  explicit FakeClock(double start = 0, double step = 0)
      : now(start), stepPerPass(step) {}

  double Seconds() override { return now; }
  void ProcessPendingEvents() override {
    ++passes;
    now += stepPerPass;
    if (onPass) onPass();
  }

  double now;
  double stepPerPass;
  int passes = 0;
  std::function<void()> onPass;
};

}  // namespace cofrix::test
