#include "platform/Environment.h"

#include <stdlib.h>

#include "platform/Text.h"

namespace cofrix::platform {

void SetProcessEnvironment(const std::wstring& name, const std::wstring& value) {
  if (value.empty()) {
    unsetenv(WideToUtf8(name).c_str());
  } else {
    setenv(WideToUtf8(name).c_str(), WideToUtf8(value).c_str(), 1);
  }
}

}  // namespace cofrix::platform
