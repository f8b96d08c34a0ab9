#pragma once
// Wide names and host paths without the C++ library's locale-dependent conversions, which
// fail on Linux for any character outside ASCII.
#include <filesystem>
#include <string>

#include "platform/Text.h"

namespace cofrix::test {

inline std::filesystem::path HostName(const std::wstring& name) {
  const std::string utf8 = platform::WideToUtf8(name);
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::wstring WideName(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return platform::Utf8ToWide(std::string(utf8.begin(), utf8.end()));
}

}  // namespace cofrix::test
