#include "platform/win32/EnvironmentVariable.h"

#include <windows.h>

namespace cofrix::platform::win32 {

std::wstring ReadEnvironmentVariable(const std::wstring& name) {
  std::wstring value(256, L'\0');
  for (;;) {
    DWORD length =
        GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return {};
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    // Too small: the length asked for counts the terminating NUL.
    value.assign(length, L'\0');
  }
}

}  // namespace cofrix::platform::win32
