#pragma once
#include "platform/Processes.h"

namespace cofrix::platform::win32 {

// Starts the program the command line names, found by FindProgram, and hands the child
// the command line exactly as given.
class Win32Processes final : public Processes {
 public:
  std::optional<int32_t> RunMinimisedAndWait(const std::wstring& commandLine) override;
  std::optional<uint32_t> RunHiddenAndWait(const std::wstring& commandLine) override;
};

}  // namespace cofrix::platform::win32
