#include "system/CommandRunner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Platform.h"
#include "platform/Text.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"

namespace cofrix::system {
namespace {

platform::Processes& Processes() { return platform::HostPlatform().processes; }

TEST(CommandRunner, RunAndWaitGivesTheExitCodeOrMinusOne) {
  EXPECT_EQ(RunAndWait(Processes(), L"/bin/sh -c \"exit 0\""), 0);
  EXPECT_EQ(RunAndWait(Processes(), L"/bin/sh -c \"exit 5\""), 5);
  EXPECT_EQ(RunAndWait(Processes(), L"cofrix-no-such-tool /D x"), -1);
}

TEST(CommandRunner, ShellAndWaitGivesTheIdOfAChildThatRan) {
  test::TempFolder temp;
  auto mark = temp.path() / "ran.txt";
  auto id =
      ShellAndWait(Processes(), L"/usr/bin/touch \"" + platform::Utf8ToWide(mark.string()) + L"\"");
  ASSERT_TRUE(id.has_value());
  EXPECT_NE(*id, 0u);
  // The child has ended and done its work by the time the call returns.
  EXPECT_TRUE(std::filesystem::exists(mark));
  EXPECT_FALSE(ShellAndWait(Processes(), L"cofrix-no-such-tool /D x").has_value());
}

// Linux keeps no 8.3 names: an existing path is its own short form.
TEST(CommandRunner, GetShortPathKeepsExistingPathsAndKnowsNoMissingPath) {
  test::TempFolder temp;
  std::filesystem::create_directory(temp.path() / "Uma pasta longa");
  std::wstring folder = test::WindowsPathOf(temp.path() / "Uma pasta longa");
  auto& volumes = platform::HostPlatform().volumes;
  EXPECT_EQ(GetShortPath(volumes, folder), folder);
  EXPECT_EQ(GetShortPath(volumes, folder + L"\\Inexistente"), L"");
}

}  // namespace
}  // namespace cofrix::system
