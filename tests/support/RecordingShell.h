#pragma once
// A shell that starts nothing: it records what it was asked to show or start, each kind
// apart, and answers as the test chooses.
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace cofrix::test {

class RecordingShell : public platform::Shell {
 public:
  bool OpenInExplorer(const std::wstring& folder) override {
    explored.push_back(folder);
    return succeeds;
  }
  bool OpenHelp(const std::wstring& helpFile) override {
    helpFiles.push_back(helpFile);
    return succeeds;
  }
  bool OpenWebAddress(const std::wstring& address) override {
    webAddresses.push_back(address);
    return succeeds;
  }
  // What the system says the held file's path is: what a real shell would start.
  bool StartHeldProgram(platform::HeldFile& program) override {
    startedPrograms.push_back(program.HeldPath().value_or(L""));
    return succeeds;
  }

  std::vector<std::wstring> explored;
  std::vector<std::wstring> helpFiles;
  std::vector<std::wstring> webAddresses;
  std::vector<std::wstring> startedPrograms;
  bool succeeds = true;
};

}  // namespace cofrix::test
