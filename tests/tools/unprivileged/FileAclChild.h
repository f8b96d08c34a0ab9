#pragma once
// Runs the real fileacl binary, found beside the test executable, as a child process.
#include <string>
#include <vector>

namespace cofrix::test {

struct ChildOutcome {
  int exitCode = -1;  // -1 when it could not start or did not exit normally
  std::string standardError;
};

// extraEnvironment holds "NAME=value" entries that add to or replace this process's own.
ChildOutcome RunFileAcl(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& extraEnvironment = {});

}  // namespace cofrix::test
