#include "system/CommandRunner.h"

namespace cofrix::system {

namespace {
// What a wait on a process that was never created gives back.
constexpr int32_t kNotStarted = -1;
}  // namespace

int32_t RunAndWait(platform::Processes& processes, const std::wstring& commandLine) {
  return processes.RunMinimisedAndWait({commandLine}).value_or(kNotStarted);
}

std::optional<uint32_t> ShellAndWait(
    platform::Processes& processes, const std::wstring& commandLine,
    const std::vector<platform::EnvironmentVariable>& addedEnvironment) {
  return processes.RunHiddenAndWait({commandLine, addedEnvironment});
}

std::wstring GetShortPath(platform::Volumes& volumes, const std::wstring& longPath) {
  return volumes.ShortPathName(longPath);
}

}  // namespace cofrix::system
