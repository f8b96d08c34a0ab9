#pragma once
#include "platform/Clock.h"

namespace cofrix::platform::win32 {

class Win32Clock final : public Clock {
 public:
  Win32Clock();
  double Seconds() override;

 private:
  double ticksPerSecond_;
};

}  // namespace cofrix::platform::win32
