#pragma once
// Account names are resolved by the system, in its own language: "Todos" exists only on a
// Portuguese Windows and "Everyone" only on an English one.
#include <windows.h>

#include <string>

#include "fileacl/win32/Dacl.h"

namespace cofrix::fileacl::win32 {

struct ResolvedTrustee {
  Sid sid;
  DWORD error = ERROR_SUCCESS;
};

ResolvedTrustee ResolveTrustee(const std::wstring& name);

}  // namespace cofrix::fileacl::win32
