#pragma once
// System facts a test chooses: versions it is not running, an owner, a command line,
// special folders. Counts version queries, so a test can see what is asked once.
#include <map>
#include <string>

#include "platform/SystemInfo.h"

namespace cofrix::test::systemfakes {

class FakeSystemInfo : public platform::SystemInfo {
 public:
  platform::OsVersionRecord record;
  std::map<int, std::wstring> specialFolders;
  std::wstring ownerName;
  std::wstring commandLine;
  int versionQueries = 0;

  platform::OsVersionRecord OsVersion() override {
    ++versionQueries;
    return record;
  }
  bool IsUserAnAdmin() override { return true; }
  std::wstring SpecialFolder(int csidl) override {
    auto found = specialFolders.find(csidl);
    return found == specialFolders.end() ? L"" : found->second;
  }
  std::wstring Environment(const std::wstring&) override { return L""; }
  std::wstring ProgramDirectory() override { return L""; }
  std::wstring OwnerName() override { return ownerName; }
  std::wstring RawCommandLine() override { return commandLine; }
};

}  // namespace cofrix::test::systemfakes
