#include "platform/win32/Win32Processes.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string_view>
#include <vector>

#include "platform/Text.h"
#include "platform/win32/ProgramSearch.h"
#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform::win32 {
namespace {

// The name of a "NAME=value" entry. The hidden per-drive entries ("=C:=C:\Dados") begin
// with the sign that otherwise ends the name.
std::wstring_view NameOf(std::wstring_view entry) {
  return entry.substr(0, entry.find(L'=', 1));
}

bool SameName(std::wstring_view left, std::wstring_view right) {
  return ToUpper(left) == ToUpper(right);
}

// This process's environment block with the additions on top, each put where its name
// sorts, as Windows keeps the block; empty when nothing is added, so that the child
// inherits ours as it is.
std::wstring ChildEnvironmentBlock(const std::vector<EnvironmentVariable>& added) {
  if (added.empty()) return {};
  std::vector<std::wstring> entries;
  if (wchar_t* own = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = own; *entry; entry += std::wcslen(entry) + 1) {
      entries.emplace_back(entry);
    }
    FreeEnvironmentStringsW(own);
  }
  for (const EnvironmentVariable& variable : added) {
    std::erase_if(entries, [&](const std::wstring& entry) {
      return SameName(NameOf(entry), variable.name);
    });
    const std::wstring key = ToUpper(variable.name);
    auto place = std::find_if(entries.begin(), entries.end(), [&](const std::wstring& entry) {
      return ToUpper(NameOf(entry)) > key;
    });
    entries.insert(place, variable.name + L"=" + variable.value);
  }
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  return block + L'\0';
}

struct Child {
  // Declared so that the thread handle is closed before the process handle.
  UniqueHandle process;
  UniqueHandle thread;
  DWORD id = 0;
};

std::optional<Child> Start(const ChildStart& request, WORD showWindow, bool inheritHandles) {
  auto program = FindProgram(ProgramWord(request.commandLine), SearchFolders());
  if (!program) return std::nullopt;
  std::wstring environment = ChildEnvironmentBlock(request.addedEnvironment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showWindow;
  PROCESS_INFORMATION created{};
  std::wstring mutableLine = request.commandLine;
  if (!CreateProcessW(program->c_str(), mutableLine.data(), nullptr, nullptr, inheritHandles,
                      NORMAL_PRIORITY_CLASS | CREATE_UNICODE_ENVIRONMENT,
                      environment.empty() ? nullptr : environment.data(), nullptr, &startup,
                      &created)) {
    return std::nullopt;
  }
  return Child{UniqueHandle(created.hProcess), UniqueHandle(created.hThread), created.dwProcessId};
}

}  // namespace

std::optional<int32_t> Win32Processes::RunMinimisedAndWait(const ChildStart& request) {
  // SW_MINIMIZE (6): minimised, and the next top-level window is activated.
  auto child = Start(request, SW_MINIMIZE, true);
  if (!child) return std::nullopt;
  if (WaitForSingleObject(child->process.get(), INFINITE) != WAIT_OBJECT_0) return std::nullopt;
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(child->process.get(), &exitCode)) return std::nullopt;
  return static_cast<int32_t>(exitCode);
}

std::optional<uint32_t> Win32Processes::RunHiddenAndWait(const ChildStart& request) {
  auto child = Start(request, SW_HIDE, false);
  if (!child) return std::nullopt;
  WaitForSingleObject(child->process.get(), INFINITE);
  return child->id;
}

}  // namespace cofrix::platform::win32
