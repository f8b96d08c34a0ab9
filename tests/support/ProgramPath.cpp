#include "support/ProgramPath.h"

#include "platform/Platform.h"

namespace cofrix::test {

std::wstring ProgramBesideTests(const std::wstring& name) {
  return platform::HostPlatform().system.ProgramDirectory() + L"\\" + name;
}

}  // namespace cofrix::test
