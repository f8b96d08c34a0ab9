#include <cstdio>
#include <string>
#include <vector>

#include "fileacl/Tool.h"
#include "platform/Text.h"

int main(int argc, char** argv) {
  std::vector<std::wstring> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(cofrix::platform::Utf8ToWide(argv[i]));
  cofrix::fileacl::ToolOutcome outcome = cofrix::fileacl::RunTool(arguments);
  if (!outcome.message.empty()) {
    std::string line = cofrix::platform::WideToUtf8(outcome.message) + "\n";
    std::fputs(line.c_str(), stderr);
  }
  return outcome.exitCode;
}
