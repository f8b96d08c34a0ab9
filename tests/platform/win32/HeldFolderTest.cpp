// A held folder keeps its path: no other program can rename or remove it, nor rename the
// folder above it, while the program's own rename keeps the hold. Wine makes no junctions
// here, so a reparse point is refused by asking what the handle opened, as Windows does.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win32/Win32FileSystem.h"
#include "support/TempFolder.h"

namespace cofrix::platform::win32 {
namespace {

class HeldFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(temp.path() / L"Pai" / L"Fotos");
    files.WriteAll(In(L"Pai\\Fotos\\nota.txt"), "x");
    files.WriteAll(In(L"arquivo.txt"), "x");
  }
  std::wstring In(const std::wstring& name) const { return (temp.path() / name).wstring(); }

  cofrix::test::TempFolder temp;
  Win32FileSystem files;
};

TEST_F(HeldFolderTest, RefusesWhatIsNoFolder) {
  EXPECT_EQ(files.HoldFolder(In(L"arquivo.txt")).error, error::kDirectory);
  EXPECT_EQ(files.HoldFolder(In(L"nada")).error, error::kFileNotFound);
  EXPECT_FALSE(files.HoldFolder(In(L"nada\\mais")).held);
}

TEST_F(HeldFolderTest, NoOtherRenameMovesItOrTheFolderAboveIt) {
  const FolderHold hold = files.HoldFolder(In(L"Pai\\Fotos"));
  ASSERT_TRUE(hold.held);
  EXPECT_FALSE(MoveFileW(In(L"Pai\\Fotos").c_str(), In(L"Pai\\Outra").c_str()));
  EXPECT_FALSE(RemoveDirectoryW(In(L"Pai\\Fotos").c_str()));
  EXPECT_FALSE(MoveFileW(In(L"Pai").c_str(), In(L"Mae").c_str()));
  // What the program does below it goes on as usual.
  EXPECT_TRUE(files.WriteNewFile(In(L"Pai\\Fotos\\desktop.ini"), "m"));
  EXPECT_EQ(files.Find(In(L"Pai\\Fotos\\*")).entries.size(), 2u);
}

TEST_F(HeldFolderTest, TheProgramsOwnRenameKeepsTheHold) {
  const FolderHold hold = files.HoldFolder(In(L"Pai\\Fotos"));
  ASSERT_TRUE(hold.held);
  ASSERT_EQ(files.Move(In(L"Pai\\Fotos"), In(L"Pai\\Fotos.protegida")), error::kSuccess);
  EXPECT_TRUE(files.Exists(In(L"Pai\\Fotos.protegida\\nota.txt")));
  EXPECT_FALSE(MoveFileW(In(L"Pai\\Fotos.protegida").c_str(), In(L"Pai\\Outra").c_str()));
  ASSERT_EQ(files.Move(In(L"Pai\\Fotos.protegida"), In(L"Pai\\Fotos")), error::kSuccess);
  EXPECT_TRUE(files.Exists(In(L"Pai\\Fotos\\nota.txt")));
}

}  // namespace
}  // namespace cofrix::platform::win32
