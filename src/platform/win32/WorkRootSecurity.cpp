#include "platform/win32/WorkRootSecurity.h"

namespace cofrix::platform::win32 {
namespace {

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
  return sid != nullptr && IsValidSid(sid) && IsWellKnownSid(sid, type);
}

bool IsTrusted(PSID sid, PSID alsoTrusted) {
  if (IsWellKnown(sid, WinBuiltinAdministratorsSid) || IsWellKnown(sid, WinLocalSystemSid)) {
    return true;
  }
  return alsoTrusted != nullptr && sid != nullptr && IsValidSid(sid) && EqualSid(sid, alsoTrusted);
}

}  // namespace

bool KeepsToAdministrators(PSID owner, const ACL* dacl, PSID alsoTrusted) {
  // No access list at all gives everyone everything.
  if (!IsTrusted(owner, alsoTrusted) || dacl == nullptr) return false;
  ACL_SIZE_INFORMATION size{};
  if (!GetAclInformation(const_cast<ACL*>(dacl), &size, sizeof size, AclSizeInformation)) {
    return false;
  }
  for (DWORD index = 0; index < size.AceCount; ++index) {
    void* entry = nullptr;
    if (!GetAce(const_cast<ACL*>(dacl), index, &entry)) return false;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    switch (header->AceType) {
      case ACCESS_DENIED_ACE_TYPE:
      case ACCESS_DENIED_CALLBACK_ACE_TYPE:
      case ACCESS_DENIED_OBJECT_ACE_TYPE:
      case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE:
        continue;
      case ACCESS_ALLOWED_ACE_TYPE:
      case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: {
        // Both keep the SID where ACCESS_ALLOWED_ACE does.
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if (!IsTrusted(&allowed->SidStart, alsoTrusted)) return false;
        continue;
      }
      default:
        // Object and compound entries have no place on a folder of files: not understood,
        // not trusted.
        return false;
    }
  }
  return true;
}

bool WineUnixOwnerOnly() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace cofrix::platform::win32
