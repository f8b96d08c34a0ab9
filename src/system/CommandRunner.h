#pragma once
// Outside commands started and waited for. Both runners block the calling thread for the
// child's whole life and process no window events meanwhile.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Processes.h"
#include "platform/Volumes.h"

namespace cofrix::system {

// Starts the command line minimised and waits; the child's exit code, or -1 when it could
// not be started (callers treat that like any other non-zero code).
int32_t RunAndWait(platform::Processes& processes, const std::wstring& commandLine);

// Starts the command line hidden and waits; the child's process id, or nothing when it
// could not be started, which callers skip as a step without effect. The child gets the
// added variables on top of this process's environment.
std::optional<uint32_t> ShellAndWait(
    platform::Processes& processes, const std::wstring& commandLine,
    const std::vector<platform::EnvironmentVariable>& addedEnvironment = {});

// The 8.3 form of an existing path; empty when the system has none for it.
std::wstring GetShortPath(platform::Volumes& volumes, const std::wstring& longPath);

}  // namespace cofrix::system
