#include "system/SpecialFolders.h"

#include "platform/Text.h"

namespace cofrix::system {

std::wstring GetSpecialFolderPath(platform::SystemInfo& system, int csidl) {
  std::wstring path = system.SpecialFolder(csidl);
  // The shell fills a fixed buffer; only what comes before its first NUL is the path.
  path.resize(path.find(L'\0') == std::wstring::npos ? path.size() : path.find(L'\0'));
  return platform::ToLower(path);
}

}  // namespace cofrix::system
