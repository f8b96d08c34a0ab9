#include "platform/posix/PosixVolumes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"
#include "support/posix/ProcessStateScopes.h"

namespace cofrix::platform::posix {
namespace {

using test::posix::EnvironmentScope;

class PosixVolumesTest : public ::testing::Test {
 protected:
  test::TempFolder temp_;
  EnvironmentScope driveC_{"COFRIX_DRIVE_C", temp_.path().string()};
  EnvironmentScope driveQ_{"COFRIX_DRIVE_Q", std::nullopt};
  PosixVolumes volumes_;
};

TEST_F(PosixVolumesTest, DrivesOnOneFileSystemShareItsSerial) {
  std::filesystem::create_directory(temp_.path() / "d");
  EnvironmentScope driveD("COFRIX_DRIVE_D", (temp_.path() / "d").string());
  EnvironmentScope driveP("COFRIX_DRIVE_P", "/proc");
  auto c = volumes_.Query(L"C:\\");
  auto d = volumes_.Query(L"d:/");
  auto p = volumes_.Query(L"P:\\");
  ASSERT_TRUE(c && d && p);
  EXPECT_EQ(c->serial, d->serial);
  EXPECT_NE(c->serial, p->serial);
  // The temporary folder lies on a file system that keeps permission bits.
  EXPECT_TRUE(c->fileSystemFlags & kPersistentAcls);
}

TEST_F(PosixVolumesTest, OnlyAMappedExistingRootIsAVolume) {
  const wchar_t* notRoots[] = {L"Q:\\", L"C:", L"C:\\Windows\\", L"\\\\server\\share\\", L""};
  for (const wchar_t* root : notRoots) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(root)));
    EXPECT_FALSE(volumes_.Query(root));
    EXPECT_EQ(volumes_.DriveType(root), drive::kNoRootDir);
  }
  EnvironmentScope driveQ("COFRIX_DRIVE_Q", (temp_.path() / "missing").string());
  EXPECT_EQ(volumes_.DriveType(L"Q:\\"), drive::kNoRootDir);
  EXPECT_EQ(volumes_.DriveType(L"c:\\"), drive::kFixed);
}

TEST_F(PosixVolumesTest, AnExistingPathIsItsOwnShortName) {
  std::filesystem::create_directory(temp_.path() / "Minhas Fotos.{00021401-0000}");
  EXPECT_EQ(volumes_.ShortPathName(L"C:\\minhas fotos.{00021401-0000}"),
            L"C:\\minhas fotos.{00021401-0000}");
  EXPECT_EQ(volumes_.ShortPathName(L"C:\\Outras Fotos"), L"");
}

}  // namespace
}  // namespace cofrix::platform::posix
