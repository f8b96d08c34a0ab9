#include "platform/win32/FinalPath.h"

#include <string_view>

namespace cofrix::platform::win32 {

std::optional<std::wstring> FinalPathOf(HANDLE handle) {
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), kFlags);
  if (length >= path.size()) {
    path.resize(length);
    length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), kFlags);
  }
  if (length == 0 || length >= path.size()) return std::nullopt;
  path.resize(length);
  // Programs started from a path read their own path back as they were started: the usual
  // form, which the "\\?\" prefix only spells differently.
  constexpr std::wstring_view kNetwork = L"\\\\?\\UNC\\";
  constexpr std::wstring_view kVerbatim = L"\\\\?\\";
  if (path.starts_with(kNetwork)) return L"\\\\" + path.substr(kNetwork.size());
  if (path.starts_with(kVerbatim)) return path.substr(kVerbatim.size());
  return path;
}

}  // namespace cofrix::platform::win32
