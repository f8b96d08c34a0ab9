#pragma once
// Child processes started from Windows command lines. The first word names the program;
// it is looked up beside our own program, in the system folders and on the search path,
// never in the current folder.
#include <cstdint>
#include <optional>
#include <string>

namespace cofrix::platform {

class Processes {
 public:
  virtual ~Processes() = default;
  // Starts the child with a minimised window and waits; the exit code, or nothing when
  // the child could not be started.
  virtual std::optional<int32_t> RunMinimisedAndWait(const std::wstring& commandLine) = 0;
  // Starts the child hidden and waits; its process id, or nothing when it could not start.
  virtual std::optional<uint32_t> RunHiddenAndWait(const std::wstring& commandLine) = 0;
};

// Ends this process at once with that exit code, without closing its windows first.
[[noreturn]] void EndThisProcess(int exitCode);

}  // namespace cofrix::platform
