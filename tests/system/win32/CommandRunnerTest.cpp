#include "system/CommandRunner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Platform.h"
#include "platform/win32/KnownFolders.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"

namespace cofrix::system {
namespace {

platform::Processes& Processes() { return platform::HostPlatform().processes; }
// cmd by its full path, the only way a program is started.
std::wstring Cmd() { return L"\"" + platform::win32::SystemFolder() + L"\\cmd.exe\""; }

TEST(CommandRunner, RunAndWaitGivesTheExitCodeOrMinusOne) {
  EXPECT_EQ(RunAndWait(Processes(), Cmd() + L" /c exit 0"), 0);
  EXPECT_EQ(RunAndWait(Processes(), Cmd() + L" /c exit 5"), 5);
  EXPECT_EQ(RunAndWait(Processes(), L"cofrix-no-such-tool /D x"), -1);
}

TEST(CommandRunner, ShellAndWaitGivesTheIdOfAChildThatRan) {
  test::TempFolder temp;
  auto mark = temp.path() / "ran.txt";
  auto id = ShellAndWait(Processes(), Cmd() + L" /c echo x> \"" + test::WindowsPathOf(mark) + L"\"");
  ASSERT_TRUE(id.has_value());
  EXPECT_NE(*id, 0u);
  // The child has ended and done its work by the time the call returns.
  EXPECT_TRUE(std::filesystem::exists(mark));
  EXPECT_FALSE(ShellAndWait(Processes(), L"cofrix-no-such-tool /D x").has_value());
}

TEST(CommandRunner, GetShortPathKeepsShortNamesAndKnowsNoMissingPath) {
  test::TempFolder temp;
  std::filesystem::create_directory(temp.path() / "DADOS");
  std::filesystem::create_directory(temp.path() / "Uma pasta longa");
  auto& volumes = platform::HostPlatform().volumes;
  std::wstring shortRoot = GetShortPath(volumes, test::WindowsPathOf(temp.path()));
  ASSERT_FALSE(shortRoot.empty());
  EXPECT_EQ(GetShortPath(volumes, shortRoot + L"\\DADOS"), shortRoot + L"\\DADOS");
  std::wstring longShort = GetShortPath(volumes, shortRoot + L"\\Uma pasta longa");
  EXPECT_EQ(longShort.find(L' '), std::wstring::npos) << longShort.size();
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(longShort)));
  EXPECT_EQ(GetShortPath(volumes, shortRoot + L"\\Inexistente"), L"");
}

}  // namespace
}  // namespace cofrix::system
