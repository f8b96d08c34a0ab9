#pragma once
// The backup and restore privileges, enabled while the object lives and put back as they
// were afterwards. A process that does not hold them goes on without: the call it makes
// then fails on its own terms.
#include <windows.h>

#include <vector>

#include "platform/win32/UniqueHandle.h"

namespace cofrix::fileacl::win32 {

class BackupRestorePrivileges {
 public:
  BackupRestorePrivileges();
  ~BackupRestorePrivileges();
  BackupRestorePrivileges(const BackupRestorePrivileges&) = delete;
  BackupRestorePrivileges& operator=(const BackupRestorePrivileges&) = delete;

 private:
  platform::win32::UniqueHandle token_;
  std::vector<BYTE> previous_;  // TOKEN_PRIVILEGES as they were, empty when nothing changed
};

}  // namespace cofrix::fileacl::win32
