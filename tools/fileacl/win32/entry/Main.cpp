#include <cstdio>
#include <string>
#include <vector>

#include "fileacl/Tool.h"
#include "platform/Text.h"
#include "platform/win32/LibrarySearch.h"

// The C runtime has already split the command line and taken off the quotes.
int wmain(int argc, wchar_t** argv) {
  cofrix::platform::win32::LoadLibrariesFromTheSystemFolderOnly();
  std::vector<std::wstring> arguments(argv + 1, argv + argc);
  cofrix::fileacl::ToolOutcome outcome = cofrix::fileacl::RunTool(arguments);
  if (!outcome.message.empty()) {
    std::string line = cofrix::platform::WideToAnsi(outcome.message) + "\n";
    std::fputs(line.c_str(), stderr);
  }
  return outcome.exitCode;
}
