#pragma once
#include <string>

namespace cofrix::platform::win32 {

// The value of a variable in this process's environment; empty when unset.
std::wstring ReadEnvironmentVariable(const std::wstring& name);

}  // namespace cofrix::platform::win32
