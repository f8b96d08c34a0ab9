#include "platform/Environment.h"

#include <windows.h>

namespace cofrix::platform {

void SetProcessEnvironment(const std::wstring& name, const std::wstring& value) {
  SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
}

}  // namespace cofrix::platform
