#include "common/BesideEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace cofrix::common {
namespace {

class CountingPump : public platform::EventPump {
 public:
  void ProcessPendingEvents() override { ++passes; }
  std::atomic<int> passes{0};
};

// The work ends only once the events have had several passes: it returns with what it saw,
// so a pump left idle while the work runs fails here rather than hangs.
TEST(RunBesideEvents, TheEventsGoOnWhileTheWorkRunsAndItsResultIsThereAfter) {
  using namespace std::chrono_literals;
  CountingPump pump;
  bool sawPasses = false;
  RunBesideEvents(pump, [&] {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (pump.passes < 3 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    sawPasses = pump.passes >= 3;
  });
  EXPECT_TRUE(sawPasses);
}

}  // namespace
}  // namespace cofrix::common
