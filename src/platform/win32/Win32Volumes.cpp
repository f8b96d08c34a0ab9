#include "platform/win32/Win32Volumes.h"

#include <windows.h>

namespace cofrix::platform::win32 {

std::optional<VolumeInfo> Win32Volumes::Query(const std::wstring& root) {
  DWORD serial = 0;
  DWORD flags = 0;
  if (!GetVolumeInformationW(root.c_str(), nullptr, 0, &serial, nullptr, &flags, nullptr, 0)) {
    return std::nullopt;
  }
  return VolumeInfo{serial, flags};
}

uint32_t Win32Volumes::DriveType(const std::wstring& root) { return GetDriveTypeW(root.c_str()); }

std::wstring Win32Volumes::ShortPathName(const std::wstring& longPath) {
  // The short form can be longer than the long one ("a b" becomes "AB~1"), so the buffer
  // grows to the size the system asks for.
  std::wstring buffer(longPath.size() + 1, L'\0');
  for (;;) {
    DWORD length =
        GetShortPathNameW(longPath.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(length, L'\0');
  }
}

std::wstring Win32Volumes::FullPathName(const std::wstring& path) {
  std::wstring buffer(path.size() + MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()),
                                    buffer.data(), nullptr);
    if (length == 0) return path;
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(length, L'\0');
  }
}

}  // namespace cofrix::platform::win32
