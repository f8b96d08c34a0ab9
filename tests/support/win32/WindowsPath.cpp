#include "support/WindowsPath.h"

namespace cofrix::test {

std::wstring WindowsPathOf(const std::filesystem::path& path) {
  return std::filesystem::absolute(path).make_preferred().wstring();
}

}  // namespace cofrix::test
