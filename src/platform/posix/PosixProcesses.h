#pragma once
// Child processes from Windows command lines on Linux. There are no windows to minimise or
// hide, so the two ways of starting differ only in what they return.
#include "platform/Processes.h"

namespace cofrix::platform::posix {

class PosixProcesses final : public Processes {
 public:
  // A child killed by a signal gives 128 plus the signal's number, as a shell reports it.
  // Linux keeps only the low eight bits of an exit code (exit(-1) gives 255).
  std::optional<int32_t> RunMinimisedAndWait(const ChildStart& request) override;
  std::optional<uint32_t> RunHiddenAndWait(const ChildStart& request) override;
};

}  // namespace cofrix::platform::posix
