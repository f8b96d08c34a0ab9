#include "platform/win32/Win32Shell.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/KnownFolders.h"
#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform::win32 {

bool Win32Shell::OpenInExplorer(const std::wstring& folder) {
  // No Windows path holds a double quote; one here could only close the quoting early and
  // hand Explorer switches of the caller's choosing.
  if (folder.find(L'"') != std::wstring::npos) return false;
  std::wstring program = WindowsFolder() + L"\\explorer.exe";
  std::wstring commandLine = L"Explorer.exe \"" + folder + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION created{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &created)) {
    return false;
  }
  UniqueHandle process(created.hProcess);
  UniqueHandle thread(created.hThread);
  return true;
}

namespace {

bool Open(const std::wstring& path, int show) {
  HINSTANCE result = ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, show);
  // Values up to 32 are error codes, as the function has always reported them.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

bool Win32Shell::OpenDocument(const std::wstring& path) { return Open(path, SW_SHOWNORMAL); }

bool Win32Shell::OpenDocumentHidden(const std::wstring& path) { return Open(path, SW_HIDE); }

}  // namespace cofrix::platform::win32
