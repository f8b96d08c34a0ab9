#include "platform/win32/KnownFolders.h"

#include <windows.h>

namespace cofrix::platform::win32 {
namespace {

// Calls a "fill this buffer" function of the kind that returns the length it needs when
// the buffer is too small, and the length it wrote otherwise.
template <typename Fill>
std::wstring FillGrowing(Fill fill) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    UINT length = fill(buffer.data(), static_cast<UINT>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(length + 1, L'\0');
  }
}

}  // namespace

std::wstring ProgramPath() {
  // GetModuleFileNameW does not report the needed size: it fills the buffer and cuts.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(buffer.size() * 2, L'\0');
  }
}

std::wstring ProgramFolder() { return ParentFolder(ProgramPath()); }

std::wstring SystemFolder() {
  return FillGrowing([](wchar_t* buffer, UINT size) { return GetSystemDirectoryW(buffer, size); });
}

std::wstring WindowsFolder() {
  return FillGrowing([](wchar_t* buffer, UINT size) { return GetWindowsDirectoryW(buffer, size); });
}

std::wstring ParentFolder(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  bool isRoot = slash == 2 && path[1] == L':';
  return path.substr(0, isRoot ? slash + 1 : slash);
}

}  // namespace cofrix::platform::win32
