#include "platform/win32/PrivateFolderSecurity.h"

#include <aclapi.h>

namespace cofrix::platform::win32 {
namespace {

struct WellKnownSid {
  explicit WellKnownSid(WELL_KNOWN_SID_TYPE type) {
    DWORD size = sizeof bytes;
    valid = CreateWellKnownSid(type, nullptr, bytes, &size) != 0;
  }
  BYTE bytes[SECURITY_MAX_SID_SIZE] = {};
  bool valid = false;
};

EXPLICIT_ACCESSW FullControlFor(WellKnownSid& sid) {
  EXPLICIT_ACCESSW entry{};
  entry.grfAccessPermissions = FILE_ALL_ACCESS;
  entry.grfAccessMode = SET_ACCESS;
  entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  entry.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid.bytes);
  return entry;
}

}  // namespace

PrivateFolderSecurity::PrivateFolderSecurity() {
  WellKnownSid administrators(WinBuiltinAdministratorsSid);
  WellKnownSid system(WinLocalSystemSid);
  if (!administrators.valid || !system.valid) return;
  EXPLICIT_ACCESSW entries[] = {FullControlFor(administrators), FullControlFor(system)};
  ACL* acl = nullptr;
  if (SetEntriesInAclW(2, entries, nullptr, &acl) != ERROR_SUCCESS) return;
  acl_.reset(acl);
  valid_ = InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) &&
           SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

}  // namespace cofrix::platform::win32
