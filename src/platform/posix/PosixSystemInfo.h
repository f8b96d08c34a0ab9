#pragma once
// Facts about the system and the user on Linux, in the form a Windows 7 SP1 machine gives
// them: paths in drive form, Windows environment variables derived as Wine derives them.
#include "platform/SystemInfo.h"

namespace cofrix::platform::posix {

// Keeps the program's arguments for RawCommandLine; called once by the process entry.
void SetCommandLine(int argc, char** argv);

class PosixSystemInfo final : public SystemInfo {
 public:
  OsVersionRecord OsVersion() override;
  // True for root, the account that passes every permission check.
  bool IsUserAnAdmin() override;
  std::wstring SpecialFolder(int csidl) override;
  // A variable as it is set (the name without regard to case, as on Windows); otherwise
  // TEMP and TMP from TMPDIR or /tmp, USERPROFILE from HOME, USERNAME from the account name
  // and USERDOMAIN from the host name in upper case. Windir, Public and the rest stay empty.
  std::wstring Environment(const std::wstring& name) override;
  std::wstring ProgramDirectory() override;
  // Linux keeps no registered owner of an installation: the account name of the user.
  std::wstring OwnerName() override;
  // The arguments joined by single blanks. A verb followed by a host path ("(P)/home/me/x",
  // the quoted form too) gets the path in drive form, so that a Linux user can name folders
  // the way a shell completes them.
  std::wstring RawCommandLine() override;
  // The effective user's login name (getpwuid) and the short host name in upper case.
  AccountName ProcessAccount() override;
};

}  // namespace cofrix::platform::posix
