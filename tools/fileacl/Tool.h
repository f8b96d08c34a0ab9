#pragma once
// The whole tool apart from reading its arguments and printing: parse, apply, decide the
// exit code.
#include <string>
#include <vector>

namespace cofrix::fileacl {

constexpr int kExitDone = 0;
constexpr int kExitBadUsage = 1;
constexpr int kExitFailed = 2;

struct ToolOutcome {
  int exitCode = kExitDone;
  std::wstring message;  // the line for stderr, empty on success
};

ToolOutcome RunTool(const std::vector<std::wstring>& arguments);

}  // namespace cofrix::fileacl
