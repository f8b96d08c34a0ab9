#pragma once
#include "platform/Processes.h"

namespace cofrix::platform::win32 {

// Starts the program the command line names, found by FindProgram, and hands the child
// the command line exactly as given. Added variables replace ours without regard to the
// case of their names, as Windows matches them.
class Win32Processes final : public Processes {
 public:
  std::optional<int32_t> RunMinimisedAndWait(const ChildStart& request) override;
  std::optional<uint32_t> RunHiddenAndWait(const ChildStart& request) override;
};

}  // namespace cofrix::platform::win32
