#include "platform/posix/PosixClock.h"

#include <chrono>

namespace cofrix::platform::posix {

double PosixClock::Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace cofrix::platform::posix
