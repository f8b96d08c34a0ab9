#include "system/SpecialFolders.h"

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/Text.h"
#include "support/FakeSystemInfo.h"

namespace cofrix::system {
namespace {

TEST(SpecialFolders, GivesTheShellPathInLowerCaseCutAtItsFirstNul) {
  test::FakeSystemInfo shell;
  shell.folders[csidl::kDesktopDirectory] = L"C:\\Users\\Usuario\\Desktop";
  shell.folders[csidl::kPersonal] = L"D:\\USUÁRIOS\\Ações";
  shell.folders[csidl::kCommonPictures] = std::wstring(L"C:\\Fotos\0\0\0X", 12);
  EXPECT_EQ(GetSpecialFolderPath(shell, csidl::kDesktopDirectory), L"c:\\users\\usuario\\desktop");
  EXPECT_EQ(GetSpecialFolderPath(shell, csidl::kPersonal), L"d:\\usuários\\ações");
  EXPECT_EQ(GetSpecialFolderPath(shell, csidl::kCommonPictures), L"c:\\fotos");
  // A folder that exists in the shell only has no path.
  EXPECT_EQ(GetSpecialFolderPath(shell, 0x04), L"");
}

TEST(SpecialFolders, TheRunningSystemAnswersAlikeTwiceInLowerCase) {
  auto& system = platform::HostPlatform().system;
  std::wstring desktop = GetSpecialFolderPath(system, csidl::kDesktopDirectory);
  EXPECT_EQ(GetSpecialFolderPath(system, csidl::kDesktopDirectory), desktop);
  EXPECT_EQ(platform::ToLower(desktop), desktop);
  EXPECT_EQ(desktop.find(L'\0'), std::wstring::npos);
}

}  // namespace
}  // namespace cofrix::system
