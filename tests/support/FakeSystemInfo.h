#pragma once
// System facts a test chooses: a Brazilian Windows 7 for user Ana unless changed (her
// account and her environment say the same until a test makes them differ). Counts
// version queries, so that a test can see what is asked only once.
#include <map>
#include <string>

#include "platform/SystemInfo.h"

namespace cofrix::test {

class FakeSystemInfo : public platform::SystemInfo {
 public:
  platform::OsVersionRecord OsVersion() override {
    ++versionQueries;
    return version;
  }
  bool IsUserAnAdmin() override { return admin; }
  std::wstring SpecialFolder(int csidl) override {
    auto found = folders.find(csidl);
    return found == folders.end() ? L"" : found->second;
  }
  std::wstring Environment(const std::wstring& name) override {
    auto found = environment.find(name);
    return found == environment.end() ? L"" : found->second;
  }
  std::wstring ProgramDirectory() override { return programDirectory; }
  std::wstring OwnerName() override { return ownerName; }
  std::wstring RawCommandLine() override { return commandLine; }
  platform::AccountName ProcessAccount() override { return account; }

  platform::OsVersionRecord version{6, 1, 7601, 2, L"Service Pack 1"};
  int versionQueries = 0;
  bool admin = true;
  std::map<int, std::wstring> folders{
      {0x10, L"C:\\Users\\Ana\\Desktop"},
      {0x19, L"C:\\Users\\Public\\Desktop"},
      {0x05, L"C:\\Users\\Ana\\Documents"},
      {0x2E, L"C:\\Users\\Public\\Documents"},
      {0x26, L"C:\\Arquivos de programas"},
      {0x1A, L"C:\\Users\\Ana\\AppData\\Roaming"},
      {0x24, L"C:\\Windows"},
      {0x25, L"C:\\Windows\\system32"},
      {0x36, L"C:\\Users\\Public\\Pictures"},
  };
  std::map<std::wstring, std::wstring> environment{
      {L"USERPROFILE", L"C:\\Users\\Ana"},
      {L"Windir", L"C:\\Windows"},
      {L"Public", L"C:\\Users\\Public"},
      {L"USERDOMAIN", L"ESCRITORIO"},
      {L"USERNAME", L"Ana Lúcia"},
  };
  std::wstring programDirectory = L"C:\\Arquivos de programas\\Cofrix";
  std::wstring ownerName = L"Ana";
  std::wstring commandLine;
  platform::AccountName account{L"ESCRITORIO", L"Ana Lúcia"};
};

}  // namespace cofrix::test
