#include "fileacl/win32/Privileges.h"

#include <cstddef>

namespace cofrix::fileacl::win32 {
namespace {

constexpr const wchar_t* kNames[] = {SE_BACKUP_NAME, SE_RESTORE_NAME};
constexpr DWORD kCount = sizeof(kNames) / sizeof(kNames[0]);
// TOKEN_PRIVILEGES ends in a one-element array that really holds kCount entries.
constexpr size_t kSize =
    offsetof(TOKEN_PRIVILEGES, Privileges) + kCount * sizeof(LUID_AND_ATTRIBUTES);

}  // namespace

BackupRestorePrivileges::BackupRestorePrivileges() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    return;
  }
  token_.reset(token);
  std::vector<BYTE> wanted(kSize);
  auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(wanted.data());
  privileges->PrivilegeCount = kCount;
  for (DWORD i = 0; i < kCount; ++i) {
    if (!LookupPrivilegeValueW(nullptr, kNames[i], &privileges->Privileges[i].Luid)) return;
    privileges->Privileges[i].Attributes = SE_PRIVILEGE_ENABLED;
  }
  previous_.resize(kSize);
  DWORD returned = 0;
  if (!AdjustTokenPrivileges(token_.get(), FALSE, privileges, kSize,
                             reinterpret_cast<TOKEN_PRIVILEGES*>(previous_.data()), &returned)) {
    previous_.clear();
  }
}

BackupRestorePrivileges::~BackupRestorePrivileges() {
  if (previous_.empty()) return;
  AdjustTokenPrivileges(token_.get(), FALSE, reinterpret_cast<TOKEN_PRIVILEGES*>(previous_.data()),
                        0, nullptr, nullptr);
}

}  // namespace cofrix::fileacl::win32
