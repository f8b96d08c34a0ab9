#include "platform/win32/Win32Clock.h"

#include <windows.h>

namespace cofrix::platform::win32 {
namespace {

double Ticks(const LARGE_INTEGER& value) { return static_cast<double>(value.QuadPart); }

}  // namespace

Win32Clock::Win32Clock() {
  // Never fails from Windows XP on; the frequency is fixed at boot.
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  ticksPerSecond_ = Ticks(frequency);
}

double Win32Clock::Seconds() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return Ticks(now) / ticksPerSecond_;
}

}  // namespace cofrix::platform::win32
