#pragma once
// Child processes started from Windows command lines. The program runs elevated on Windows,
// so nothing of a child's start is left to the user's programs: the first word names the
// program by its full path (a Windows path; on Linux an absolute host path too) and nothing
// is searched, not PATH, not the current folder; the child's environment is built, not
// inherited; its current folder is the system folder (on Linux "/").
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

// A child to start: its command line, and variables passed to it as data. The child's
// environment is made of the system's own variables (PATH the system folders and our
// program's folder; SystemRoot, windir, SystemDrive and ComSpec on Windows; the drive
// mapping on Linux, which our own tools read) and these, each replacing one of the same
// name. This process's environment stays as it is and is never handed on.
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
