#include "ChildMode.h"

#include <windows.h>

#include <cwchar>
#include <string>
#include <string_view>

#include "platform/Text.h"
#include "platform/win32/KnownFolders.h"
#include "platform/win32/LibrarySearch.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32SystemInfo.h"

namespace cofrix::platform::win32::test {
namespace {

// The current folder and then each entry of the environment, a line each.
std::wstring Surroundings() {
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  std::wstring report = current + std::wstring(L"\n");
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1) {
      report += entry + std::wstring(L"\n");
    }
    FreeEnvironmentStringsW(block);
  }
  return report;
}

void RunAsChild(std::wstring_view job) {
  constexpr std::wstring_view kExit = L"exit ";
  constexpr std::wstring_view kRecord = L"record ";
  constexpr std::wstring_view kWait = L"wait";
  constexpr std::wstring_view kLoad = L"load ";
  constexpr std::wstring_view kSystemLoad = L"system-load ";
  constexpr std::wstring_view kEnvironment = L"environment ";
  if (job.starts_with(kExit)) {
    std::wstring code(job.substr(kExit.size()));
    ExitProcess(static_cast<UINT>(std::wcstol(code.c_str(), nullptr, 10)));
  }
  if (job.starts_with(kRecord)) {
    std::wstring report =
        GetCommandLineW() + std::wstring(L"\n") + Win32SystemInfo().RawCommandLine();
    bool written =
        Win32FileSystem().WriteAll(std::wstring(job.substr(kRecord.size())), WideToUtf8(report));
    ExitProcess(written ? 0 : 1);
  }
  if (job.starts_with(kEnvironment)) {
    const bool written = Win32FileSystem().WriteAll(
        std::wstring(job.substr(kEnvironment.size())), WideToUtf8(Surroundings()));
    ExitProcess(written ? 0 : 1);
  }
  if (job.starts_with(kWait)) {
    Sleep(30000);
    ExitProcess(0);
  }
  const bool restricted = job.starts_with(kSystemLoad);
  if (restricted || job.starts_with(kLoad)) {
    if (restricted) LoadLibrariesFromTheSystemFolderOnly();
    const std::wstring name(job.substr(restricted ? kSystemLoad.size() : kLoad.size()));
    ExitProcess(LoadLibraryW(name.c_str()) != nullptr ? 1 : 0);
  }
  ExitProcess(99);
}

// Runs before main, so that a child never reaches the test runner.
[[maybe_unused]] const bool kChildJobDone = [] {
  std::wstring arguments = Win32SystemInfo().RawCommandLine();
  std::wstring prefix = std::wstring(kChildSwitch) + L" ";
  if (arguments.starts_with(prefix)) RunAsChild(arguments.substr(prefix.size()));
  const std::wstring self = ProgramPath();
  if (self.ends_with(std::wstring(L"\\") + kSelfRecorder)) {
    ExitProcess(Win32FileSystem().WriteAll(self + L".txt", WideToUtf8(self + L"\n" + Surroundings()))
                    ? 0
                    : 1);
  }
  return true;
}();

}  // namespace

}  // namespace cofrix::platform::win32::test
