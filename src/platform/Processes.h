#pragma once
// Child processes started from Windows command lines. The first word names the program;
// it is looked up beside our own program, in the system folders and on the search path,
// never in the current folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cofrix::platform {

struct EnvironmentVariable {
  std::wstring name;
  std::wstring value;
  bool operator==(const EnvironmentVariable&) const = default;
};

// A child to start: its command line, and variables it gets on top of this process's
// environment, each replacing one of the same name. This process's environment stays as
// it is.
struct ChildStart {
  std::wstring commandLine;
  std::vector<EnvironmentVariable> addedEnvironment = {};
};

class Processes {
 public:
  virtual ~Processes() = default;
  // Starts the child with a minimised window and waits; the exit code, or nothing when
  // the child could not be started.
  virtual std::optional<int32_t> RunMinimisedAndWait(const ChildStart& request) = 0;
  // Starts the child hidden and waits; its process id, or nothing when it could not start.
  virtual std::optional<uint32_t> RunHiddenAndWait(const ChildStart& request) = 0;
};

// Ends this process at once with that exit code, without closing its windows first.
[[noreturn]] void EndThisProcess(int exitCode);

}  // namespace cofrix::platform
