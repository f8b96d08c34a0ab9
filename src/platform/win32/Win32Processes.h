#pragma once
#include "platform/Processes.h"

namespace cofrix::platform::win32 {

// Starts the program the command line names by its full path (ProgramAt) and hands the
// child the command line exactly as given, the environment ChildEnvironmentBlock builds and
// the system folder as its current folder.
class Win32Processes final : public Processes {
 public:
  std::optional<int32_t> RunMinimisedAndWait(const ChildStart& request) override;
  std::optional<uint32_t> RunHiddenAndWait(const ChildStart& request) override;
};

}  // namespace cofrix::platform::win32
