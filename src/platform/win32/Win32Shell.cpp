#include "platform/win32/Win32Shell.h"

#include <windows.h>
// After windows.h, which they need.
#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <optional>

#include "platform/win32/ChildEnvironment.h"
#include "platform/win32/KnownFolders.h"
#include "platform/win32/UniqueHandle.h"

namespace cofrix::platform::win32 {
namespace {

using Microsoft::WRL::ComPtr;

// No Windows path holds a double quote; one here could only close the quoting early and
// hand the program switches of the caller's choosing.
bool Quotable(const std::wstring& path) { return path.find(L'"') == std::wstring::npos; }

// Starts a program by its full path, without waiting, in the system folder, with the
// environment built for children (ChildEnvironment.h). Never through the shell: what starts
// is the file named, whatever the user's associations say.
bool Start(const std::wstring& program, std::wstring commandLine, WORD show) {
  std::wstring environment = ChildEnvironmentBlock({});
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show;
  PROCESS_INFORMATION created{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      NORMAL_PRIORITY_CLASS | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                      SystemFolder().c_str(), &startup, &created)) {
    return false;
  }
  UniqueHandle process(created.hProcess);
  UniqueHandle thread(created.hThread);
  return true;
}

// COM on the calling thread for as long as it lives, in whatever apartment the thread has
// already entered.
class ComApartment {
 public:
  ComApartment() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (entered_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool entered_;
};

// The automation object of the desktop's own shell view, which lives in Explorer's process:
// what it starts, it starts as Explorer, with the user's ordinary rights. This is the way
// the shell documents for an elevated program to start something without its rights
// (learn.microsoft.com/windows/win32/shell/samples-execinexplorer: IShellWindows::
// FindWindowSW for the desktop, its top-level browser's active view, the view's background
// object and its Application). Nothing when there is no desktop shell to ask.
ComPtr<IShellDispatch2> DesktopShell() {
  ComPtr<IShellWindows> windows;
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER,
                              IID_IShellWindows, &windows))) {
    return nullptr;
  }
  VARIANT desktop;
  VariantInit(&desktop);
  desktop.vt = VT_I4;
  desktop.lVal = CSIDL_DESKTOP;
  VARIANT noRoot;
  VariantInit(&noRoot);
  long window = 0;
  ComPtr<IDispatch> found;
  if (windows->FindWindowSW(&desktop, &noRoot, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                            &found) != S_OK ||
      !found) {
    return nullptr;
  }
  ComPtr<IServiceProvider> services;
  ComPtr<IShellBrowser> browser;
  ComPtr<IShellView> view;
  ComPtr<IDispatch> background;
  ComPtr<IShellFolderViewDual> folderView;
  ComPtr<IDispatch> application;
  ComPtr<IShellDispatch2> shell;
  if (FAILED(found.As(&services)) ||
      FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, &browser)) ||
      FAILED(browser->QueryActiveShellView(&view)) ||
      FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, &background)) ||
      FAILED(background.As(&folderView)) || FAILED(folderView->get_Application(&application)) ||
      FAILED(application.As(&shell))) {
    return nullptr;
  }
  return shell;
}

}  // namespace

bool Win32Shell::OpenInExplorer(const std::wstring& folder) {
  if (!Quotable(folder)) return false;
  return Start(WindowsFolder() + L"\\explorer.exe", L"Explorer.exe \"" + folder + L"\"",
               SW_SHOWNORMAL);
}

bool Win32Shell::OpenHelp(const std::wstring& helpFile) {
  if (!Quotable(helpFile)) return false;
  return Start(WindowsFolder() + L"\\hh.exe", L"hh.exe \"" + helpFile + L"\"", SW_SHOWNORMAL);
}

bool Win32Shell::OpenWebAddress(const std::wstring& address) {
  if (!address.starts_with(L"https://") && !address.starts_with(L"http://")) return false;
  ComApartment com;
  ComPtr<IShellDispatch2> shell = DesktopShell();
  if (!shell) return false;
  BSTR file = SysAllocStringLen(address.data(), static_cast<UINT>(address.size()));
  if (file == nullptr) return false;
  VARIANT none;
  VariantInit(&none);
  VARIANT show;
  VariantInit(&show);
  show.vt = VT_I4;
  show.lVal = SW_SHOWNORMAL;
  const HRESULT result = shell->ShellExecute(file, none, none, none, show);
  SysFreeString(file);
  return SUCCEEDED(result);
}

bool Win32Shell::StartHeldProgram(HeldFile& program) {
  const std::optional<std::wstring> path = program.HeldPath();
  if (!path || !Quotable(*path)) return false;
  return Start(*path, L"\"" + *path + L"\"", SW_HIDE);
}

}  // namespace cofrix::platform::win32
