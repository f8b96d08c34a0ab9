#pragma once
#include "platform/SystemInfo.h"

namespace cofrix::platform::win32 {

class Win32SystemInfo final : public SystemInfo {
 public:
  OsVersionRecord OsVersion() override;
  bool IsUserAnAdmin() override;
  std::wstring SpecialFolder(int csidl) override;
  std::wstring Environment(const std::wstring& name) override;
  std::wstring ProgramDirectory() override;
  std::wstring OwnerName() override;
  std::wstring RawCommandLine() override;
  AccountName ProcessAccount() override;
};

}  // namespace cofrix::platform::win32
