#include "fileacl/win32/FolderSecurity.h"

#include <aclapi.h>

#include "fileacl/win32/LocalMemory.h"

namespace cofrix::fileacl::win32 {

OpenedFolder OpenFolder(const std::wstring& path, const FolderOpenCalls& calls) {
  HANDLE handle =
      calls.open(path.c_str(), READ_CONTROL | WRITE_DAC,
                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  OpenedFolder opened{platform::win32::UniqueHandle(handle), ERROR_SUCCESS};
  if (!opened.handle) {
    opened.error = GetLastError();
    return opened;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (!calls.describe(opened.handle.get(), &information)) {
    opened.error = GetLastError();
  } else if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    opened.isReparsePoint = true;
  } else if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    opened.error = ERROR_DIRECTORY;
  }
  if (opened.error != ERROR_SUCCESS || opened.isReparsePoint) opened.handle.reset();
  return opened;
}

FolderDacl ReadDacl(HANDLE folder) {
  FolderDacl dacl;
  ACL* acl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  dacl.error = GetSecurityInfo(folder, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                               nullptr, &acl, nullptr, &descriptor);
  if (dacl.error != ERROR_SUCCESS) return dacl;
  LocalMemory owned(descriptor);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (!GetSecurityDescriptorControl(descriptor, &control, &revision)) {
    dacl.error = GetLastError();
    return dacl;
  }
  dacl.isProtected = (control & SE_DACL_PROTECTED) != 0;
  dacl.entries = ReadEntries(acl);
  return dacl;
}

DWORD WriteDacl(HANDLE folder, const std::vector<BYTE>& acl, bool isProtected) {
  SECURITY_INFORMATION what =
      DACL_SECURITY_INFORMATION |
      (isProtected ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
  return SetSecurityInfo(folder, SE_FILE_OBJECT, what, nullptr, nullptr,
                         reinterpret_cast<ACL*>(const_cast<BYTE*>(acl.data())), nullptr);
}

}  // namespace cofrix::fileacl::win32
