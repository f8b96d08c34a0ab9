#pragma once
// Facts about the running system and user.
#include <cstdint>
#include <string>

namespace cofrix::platform {

// The ANSI version query's record (OSVERSIONINFOA).
struct OsVersionRecord {
  uint32_t majorVersion = 0;
  uint32_t minorVersion = 0;
  uint32_t buildNumber = 0;
  uint32_t platformId = 0;
  std::wstring servicePack;
};

// The account this process runs as.
struct AccountName {
  std::wstring domain;
  std::wstring user;
  bool operator==(const AccountName&) const = default;
};

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  virtual OsVersionRecord OsVersion() = 0;
  virtual bool IsUserAnAdmin() = 0;
  // The file-system path of a shell special folder (CSIDL) as the shell gives it; empty
  // when it has none.
  virtual std::wstring SpecialFolder(int csidl) = 0;
  // An environment variable of this process; empty when unset.
  virtual std::wstring Environment(const std::wstring& name) = 0;
  // The folder that holds the running program, without a trailing backslash.
  virtual std::wstring ProgramDirectory() = 0;
  // The registered owner of the installation, else the user name.
  virtual std::wstring OwnerName() = 0;
  // Everything after the program's name on the command line, unparsed.
  virtual std::wstring RawCommandLine() = 0;
  // The account of this process's own token, never the environment (USERNAME and
  // USERDOMAIN are whatever the user's programs set): on Windows its user's name and domain
  // as LookupAccountSid gives them, on Linux the effective user's login name and the host
  // name in upper case. Empty names when the system cannot tell.
  virtual AccountName ProcessAccount() = 0;
};

}  // namespace cofrix::platform
