#include "platform/win32/Win32Processes.h"

#include <windows.h>

#include "platform/win32/ChildEnvironment.h"
#include "platform/win32/KnownFolders.h"
#include "platform/win32/ProgramSearch.h"
#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform::win32 {
namespace {

struct Child {
  // Declared so that the thread handle is closed before the process handle.
  UniqueHandle process;
  UniqueHandle thread;
  DWORD id = 0;
};

std::optional<Child> Start(const ChildStart& request, WORD showWindow, bool inheritHandles) {
  auto program = ProgramAt(ProgramWord(request.commandLine));
  if (!program) return std::nullopt;
  std::wstring environment = ChildEnvironmentBlock(request.addedEnvironment);
  const std::wstring current = SystemFolder();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showWindow;
  PROCESS_INFORMATION created{};
  std::wstring mutableLine = request.commandLine;
  if (!CreateProcessW(program->c_str(), mutableLine.data(), nullptr, nullptr, inheritHandles,
                      NORMAL_PRIORITY_CLASS | CREATE_UNICODE_ENVIRONMENT,
                      environment.data(), current.empty() ? nullptr : current.c_str(),
                      &startup, &created)) {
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
