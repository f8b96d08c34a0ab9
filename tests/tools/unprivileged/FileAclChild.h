#pragma once
// Runs the real fileacl binary, found beside the test executable, as a child process.
#include <string>
#include <vector>

namespace cofrix::test {

struct ChildOutcome {
  int exitCode = -1;  // -1 when it could not start or did not exit normally
  std::string standardError;
};

// extraEnvironment holds "NAME=value" entries added to this process's environment.
ChildOutcome RunFileAcl(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& extraEnvironment = {});

}  // namespace cofrix::test
