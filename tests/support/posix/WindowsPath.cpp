#include "support/WindowsPath.h"

#include "platform/posix/PathMapping.h"

namespace cofrix::test {

std::wstring WindowsPathOf(const std::filesystem::path& path) {
  return platform::posix::ToWindowsPath(std::filesystem::absolute(path).string());
}

}  // namespace cofrix::test
