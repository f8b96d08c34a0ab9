#pragma once
// Shared tests name files by Windows paths on both systems; their temporary folders live
// on the host, so each system turns a host path into the form the port takes.
#include <filesystem>
#include <string>

namespace cofrix::test {

// The Windows path of a host path: the native path on Windows, the drive form through the
// drive mapping on Linux.
std::wstring WindowsPathOf(const std::filesystem::path& path);

}  // namespace cofrix::test
