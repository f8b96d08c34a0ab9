#include "platform/win32/LibrarySearch.h"

#include <windows.h>

namespace cofrix::platform::win32 {

bool LoadLibrariesFromTheSystemFolderOnly() {
  // Looked up rather than imported, so that the program still starts on systems without it.
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  const auto setDefaultDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"),
                                             "SetDefaultDllDirectories")));
  if (setDefaultDirectories != nullptr &&
      setDefaultDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    return true;
  }
  SetDllDirectoryW(L"");
  return false;
}

}  // namespace cofrix::platform::win32
