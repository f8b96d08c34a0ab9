#include "common/BesideEvents.h"

#include <chrono>
#include <future>

namespace cofrix::common {
namespace {

// Well below what a person sees as a stall, and long enough that waiting costs nothing.
constexpr std::chrono::milliseconds kEventSlice{5};

}  // namespace

void RunBesideEvents(platform::EventPump& events, const std::function<void()>& work) {
  std::future<void> done = std::async(std::launch::async, work);
  while (done.wait_for(kEventSlice) != std::future_status::ready) events.ProcessPendingEvents();
  done.get();
}

}  // namespace cofrix::common
