// What the program does with a held folder. Wine keeps no share modes for folders (another
// program may rename a held folder there, and open it for deletion) and makes no junctions,
// so that a held folder keeps its path against other programs is Windows' part, not shown
// here.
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

// Paths below a held folder go through the final path it was opened at.
TEST_F(HeldFolderTest, WorkBelowItGoesOnAsUsual) {
  const FolderHold hold = files.HoldFolder(In(L"Pai\\Fotos"));
  ASSERT_TRUE(hold.held);
  EXPECT_TRUE(files.WriteNewFile(In(L"Pai\\Fotos\\desktop.ini"), "m"));
  EXPECT_EQ(files.Find(In(L"Pai\\Fotos\\*")).entries.size(), 2u);
  EXPECT_EQ(files.CreateFolder(In(L"pai\\fotos\\Conteudo")), error::kSuccess);
  EXPECT_EQ(files.Move(In(L"Pai\\Fotos\\nota.txt"), In(L"Pai\\Fotos\\Conteudo\\nota.txt")),
            error::kSuccess);
}

TEST_F(HeldFolderTest, TheProgramsOwnRenameKeepsTheHold) {
  const FolderHold hold = files.HoldFolder(In(L"Pai\\Fotos"));
  ASSERT_TRUE(hold.held);
  ASSERT_EQ(files.Move(In(L"Pai\\Fotos"), In(L"Pai\\Fotos.protegida")), error::kSuccess);
  EXPECT_TRUE(files.Exists(In(L"Pai\\Fotos.protegida\\nota.txt")));
  ASSERT_EQ(files.Move(In(L"Pai\\Fotos.protegida"), In(L"Pai\\Fotos")), error::kSuccess);
  EXPECT_TRUE(files.Exists(In(L"Pai\\Fotos\\nota.txt")));
}

}  // namespace
}  // namespace cofrix::platform::win32
