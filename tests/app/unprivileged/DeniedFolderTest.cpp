#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/SharedRoutines.h"
#include "platform/Platform.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"

namespace cofrix::app {
namespace {

// A folder whose permissions deny listing, as a lock leaves it for an ordinary user.
TEST(DeniedFolder, StillExistsButIsDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root is never denied; run as an ordinary user";
  test::TempFolder temp;
  auto locked = temp.path() / "Trancada";
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  std::wstring folder = test::WindowsPathOf(locked);
  platform::FileSystem& files = platform::HostPlatform().files;

  EXPECT_TRUE(common::PathExists(files, folder));
  EXPECT_TRUE(common::IsAccessDenied(files, folder));
  EXPECT_FALSE(common::IsAccessDenied(files, test::WindowsPathOf(temp.path())));
}

}  // namespace
}  // namespace cofrix::app
