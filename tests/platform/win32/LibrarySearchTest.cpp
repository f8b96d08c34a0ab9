#include "platform/win32/LibrarySearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ChildMode.h"
#include "platform/win32/KnownFolders.h"
#include "platform/win32/Win32Processes.h"

namespace cofrix::platform::win32 {
namespace {

namespace fs = std::filesystem;

std::optional<int32_t> LoadInChild(const std::wstring& job) {
  return Win32Processes().RunMinimisedAndWait(
      {L"\"" + ProgramPath() + L"\" " + test::kChildSwitch + L" " + job});
}

// A library beside the program is one that a program without administrator rights may have
// put there (an installation folder that users can write): once the entries' restriction is
// in force it is no longer found there, while the system's own libraries still are.
TEST(LibrarySearch, ALibraryBesideTheProgramIsNotLoadedOnceRestricted) {
  ASSERT_TRUE(fs::exists(ProgramFolder() + L"\\cofrix_planted.dll"));
  EXPECT_EQ(LoadInChild(L"load cofrix_planted.dll"), 1);
  EXPECT_EQ(LoadInChild(L"system-load cofrix_planted.dll"), 0);
  EXPECT_EQ(LoadInChild(L"system-load shlwapi.dll"), 1);
}

}  // namespace
}  // namespace cofrix::platform::win32
