#pragma once
// The outside programs the engine starts, each named by its full path: the system's tools
// from the system folder, fileacl from our program's own folder. PATH and the current folder
// belong to the user's programs, and the program runs elevated: neither is ever looked in.
#include <string>

#include "platform/SystemInfo.h"

namespace cofrix::engine {

struct ToolPaths {
  std::wstring cmd;
  std::wstring cacls;
  std::wstring takeown;
  std::wstring fileacl;
};

// Where the system has no system folder (Linux), its tools are bare names, which the
// process port never starts.
ToolPaths ToolsOf(platform::SystemInfo& system);

}  // namespace cofrix::engine
