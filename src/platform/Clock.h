#pragma once

namespace cofrix::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a clock that only moves forward; only differences mean anything.
  virtual double Seconds() = 0;
};

class EventPump {
 public:
  virtual ~EventPump() = default;
  // One pass over the window events that are pending now (timers included).
  virtual void ProcessPendingEvents() = 0;
};

}  // namespace cofrix::platform
