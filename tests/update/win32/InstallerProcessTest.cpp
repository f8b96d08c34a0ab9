// The update installer window in a process of its own on Windows: a complete signed download
// opens the installer through the shell and ends that process with exit code 1.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/Platform.h"
#include "platform/Processes.h"
#include "platform/win32/KnownFolders.h"
#include "platform/win32/Win32SystemInfo.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/win32/ProcessStateScopes.h"
#include "system/RegistryAccess.h"
#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"
#include "update/FrmUp.h"
#include "update/SignatureVectors.h"

namespace cofrix::update {
namespace {

namespace fs = std::filesystem;

// Started with this switch and an installer's address, the test program is the process
// that shows the window; it never reaches the test runner.
constexpr wchar_t kUpdateChildSwitch[] = L"--cofrix-update-child ";
// The window closed instead of ending the process.
constexpr UINT kWindowClosed = 3;

void ShowInstallerWindow(const std::wstring& url) {
  platform::Platform& host = platform::HostPlatform();
  forms::HeadlessRenderer renderer;
  renderer.Feed(L"ok");
  forms::Desktop desktop(renderer);
  std::unique_ptr<platform::HttpDownloads> http = platform::CreateHttpDownloads();
  system::clsRegistryAccess registry(host.registry, host.files);
  UpdateWindowContext context{
      {*http, host.files, host.system, registry, desktop.clock(), desktop.events()},
      host.shell,
      {L"", test::vectors::kPublicKey},
      {1, 5, 0},
      L"Cofrix",
      [](int exitCode) { platform::EndThisProcess(exitCode); }};
  FrmUp(desktop, context, url).Show();
  ExitProcess(kWindowClosed);
}

[[maybe_unused]] const bool kChildDone = [] {
  const std::wstring arguments = platform::win32::Win32SystemInfo().RawCommandLine();
  if (arguments.starts_with(kUpdateChildSwitch)) {
    ShowInstallerWindow(arguments.substr(std::wstring_view(kUpdateChildSwitch).size()));
  }
  return true;
}();

TEST(InstallerProcess, ACompleteSignedDownloadEndsTheProcessWithCode1) {
  test::TempFolder temp;
  test::win32::EnvironmentScope tempFolder(L"TEMP", temp.path().wstring());
  test::LoopbackServer server;
  server.Serve("/setup.exe", test::Ok(test::vectors::kSigned));
  server.Serve("/setup.exe.sig", test::Ok(test::vectors::FromHex(test::vectors::kSignatures[0])));

  const std::wstring program = fs::path(platform::win32::ProgramPath()).stem().wstring();
  EXPECT_EQ(platform::HostPlatform().processes.RunMinimisedAndWait({
                program + L" " + kUpdateChildSwitch + server.Url("/setup.exe")}),
            1);
  // In the folder of its own the download made in TEMP.
  std::vector<fs::path> installers;
  for (const auto& entry : fs::recursive_directory_iterator(temp.path())) {
    if (entry.path().filename() == L"Cofrix.exe") installers.push_back(entry.path());
  }
  ASSERT_EQ(installers.size(), 1u);
  EXPECT_EQ(installers[0].parent_path().parent_path(), temp.path());
  std::ifstream installer(installers[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(installer), {}), test::vectors::kSigned);
}

}  // namespace
}  // namespace cofrix::update
