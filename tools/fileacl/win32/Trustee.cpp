#include "fileacl/win32/Trustee.h"

namespace cofrix::fileacl::win32 {

ResolvedTrustee ResolveTrustee(const std::wstring& name) {
  ResolvedTrustee resolved;
  resolved.sid.resize(SECURITY_MAX_SID_SIZE);
  DWORD sidSize = static_cast<DWORD>(resolved.sid.size());
  std::wstring domain(256, L'\0');
  DWORD domainSize = static_cast<DWORD>(domain.size());
  SID_NAME_USE use;
  BOOL found = LookupAccountNameW(nullptr, name.c_str(), resolved.sid.data(), &sidSize,
                                  domain.data(), &domainSize, &use);
  if (!found && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    // Only the domain name can outgrow its buffer; the SID buffer holds any SID.
    domain.resize(domainSize);
    found = LookupAccountNameW(nullptr, name.c_str(), resolved.sid.data(), &sidSize,
                               domain.data(), &domainSize, &use);
  }
  if (!found) return {{}, GetLastError()};
  resolved.sid.resize(sidSize);
  return resolved;
}

}  // namespace cofrix::fileacl::win32
