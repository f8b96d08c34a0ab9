// The update installer window in a process of its own on Windows: a complete signed download
// opens the installer through the shell and ends that process with exit code 1.
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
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
      {*http, host.files, host.system, registry, desktop.clock(), desktop.events(), host.work},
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

// The program's own work root, which the installer makes and the program checks.
fs::path WorkRoot() {
  wchar_t common[MAX_PATH] = {};
  const HRESULT found =
      SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common);
  if (FAILED(found)) return {};
  return fs::path(common) / L"Cofrix";
}

std::set<fs::path> FoldersIn(const fs::path& folder) {
  std::set<fs::path> folders;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) folders.insert(entry.path());
  return folders;
}

// The real work root, made by the program when missing and checked as it is used: under
// Wine a folder of this user's with mode 0700, which is how Wine shows a folder open to the
// administrators and the system alone.
TEST(InstallerProcess, ACompleteSignedDownloadEndsTheProcessWithCode1) {
  test::TempFolder temp;
  test::win32::EnvironmentScope tempFolder(L"TEMP", temp.path().wstring());
  test::LoopbackServer server;
  server.Serve("/setup.exe", test::Ok(test::vectors::kSigned));
  server.Serve("/setup.exe.sig", test::Ok(test::vectors::FromHex(test::vectors::kSignatures[0])));
  const fs::path root = WorkRoot();
  ASSERT_FALSE(root.empty());
  const std::set<fs::path> before = FoldersIn(root);

  EXPECT_EQ(platform::HostPlatform().processes.RunMinimisedAndWait({
                L"\"" + platform::win32::ProgramPath() + L"\" " + kUpdateChildSwitch +
                server.Url("/setup.exe")}),
            1);
  // In a folder of its own the download made in the work root, never in TEMP.
  std::vector<fs::path> made;
  for (const fs::path& folder : FoldersIn(root)) {
    if (!before.contains(folder)) made.push_back(folder);
  }
  ASSERT_EQ(made.size(), 1u);
  std::ifstream installer(made[0] / L"Cofrix.exe", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(installer), {}), test::vectors::kSigned);
  installer.close();
  EXPECT_TRUE(fs::is_empty(temp.path()));
  fs::remove_all(made[0]);
}

}  // namespace
}  // namespace cofrix::update
