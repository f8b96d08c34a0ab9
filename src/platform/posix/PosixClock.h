#pragma once
#include "platform/Clock.h"

namespace cofrix::platform::posix {

class PosixClock final : public Clock {
 public:
  double Seconds() override;
};

}  // namespace cofrix::platform::posix
