#include "platform/Volumes.h"

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"

namespace cofrix::platform {
namespace {

TEST(Volumes, SystemDriveIsAFixedVolumeWithAStableSerial) {
  Volumes& volumes = HostPlatform().volumes;
  auto first = volumes.Query(L"C:\\");
  auto second = volumes.Query(L"C:\\");
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(first->serial, second->serial);
  EXPECT_EQ(volumes.DriveType(L"C:\\"), drive::kFixed);
}

TEST(Volumes, ANetworkPathHasNoDriveRoot) {
  // The program asks with the first three characters of the folder's path.
  EXPECT_EQ(HostPlatform().volumes.DriveType(L"\\\\s"), drive::kNoRootDir);
  EXPECT_FALSE(HostPlatform().volumes.Query(L"\\\\s"));
}

TEST(Volumes, ShortPathNameNamesTheSameEntryOrNothing) {
  test::TempFolder temp;
  FileSystem& files = HostPlatform().files;
  std::wstring folder = test::WindowsPathOf(temp.path()) + L"\\DATA";
  ASSERT_EQ(files.CreateFolder(folder), error::kSuccess);

  std::wstring shortPath = HostPlatform().volumes.ShortPathName(folder);
  // A name already in 8.3 form keeps it; the folders above it may be shortened.
  EXPECT_TRUE(shortPath.ends_with(L"\\DATA")) << shortPath;
  EXPECT_TRUE(files.Exists(shortPath));
  EXPECT_EQ(HostPlatform().volumes.ShortPathName(folder + L"\\missing"), L"");
}

}  // namespace
}  // namespace cofrix::platform
