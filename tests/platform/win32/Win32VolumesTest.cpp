#include <gtest/gtest.h>

#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Volumes.h"
#include "support/TempFolder.h"

namespace cofrix::platform::win32 {
namespace {

TEST(Win32Volumes, TheSystemDriveIsAFixedVolumeWithASerial) {
  Win32Volumes volumes;
  auto info = volumes.Query(L"C:\\");
  ASSERT_TRUE(info.has_value());
  EXPECT_NE(info->serial, 0u);
  EXPECT_EQ(volumes.DriveType(L"C:\\"), drive::kFixed);
}

TEST(Win32Volumes, AnUnknownRootHasNoVolume) {
  Win32Volumes volumes;
  EXPECT_EQ(volumes.Query(L"C:\\cofrix-no-such-folder\\"), std::nullopt);
  EXPECT_EQ(volumes.DriveType(L"C:\\cofrix-no-such-folder\\"), drive::kNoRootDir);
}

class Win32ShortPath : public ::testing::Test {
 protected:
  std::wstring Create(const std::wstring& name) {
    std::wstring path = (temp.path() / name).wstring();
    EXPECT_TRUE(files.WriteAll(path, name.size() < 12 ? "short" : "long"));
    return path;
  }

  cofrix::test::TempFolder temp;
  Win32FileSystem files;
  Win32Volumes volumes;
  std::wstring folder = volumes.ShortPathName(temp.path().wstring());
};

TEST_F(Win32ShortPath, AnEightDotThreeNameKeepsItsSpelling) {
  Create(L"ABC.TXT");
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(volumes.ShortPathName((temp.path() / L"ABC.TXT").wstring()), folder + L"\\ABC.TXT");
}

// The short names here are longer than the long ones; a buffer sized after the long
// name would lose them.
TEST_F(Win32ShortPath, ALongNameGetsAShortFormThatLeadsToTheSameFile) {
  for (const wchar_t* name : {L"a b", L"a.b.c", L"relatório de erros.txt"}) {
    SCOPED_TRACE(name);
    std::wstring longPath = Create(name);
    std::wstring shortPath = volumes.ShortPathName(longPath);
    ASSERT_FALSE(shortPath.empty());
    EXPECT_NE(shortPath, folder + L"\\" + name);
    EXPECT_EQ(shortPath.rfind(folder + L"\\", 0), 0u);
    EXPECT_EQ(files.ReadAll(shortPath), files.ReadAll(longPath));
  }
}

TEST_F(Win32ShortPath, AMissingPathHasNoShortForm) {
  EXPECT_EQ(volumes.ShortPathName((temp.path() / L"absent.txt").wstring()), L"");
}

}  // namespace
}  // namespace cofrix::platform::win32
