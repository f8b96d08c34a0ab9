// A held folder keeps naming the folder that was checked: another program of the user may
// rename it away and put a link in its place, and every path the program then uses at or
// below it still reaches the held folder, never what the link leads to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/PathMapping.h"
#include "platform/posix/PosixFileSystem.h"
#include "support/TempFolder.h"
#include "support/TreeSnapshot.h"
#include "support/posix/ProcessStateScopes.h"

namespace cofrix::platform::posix {
namespace {

namespace fs = std::filesystem;

class HeldFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder);
    std::ofstream(folder / "nota.txt") << "da pasta";
    fs::create_directories(witness);
    std::ofstream(witness / "alheio.txt") << "de outra pasta";
    witnessBefore = test::TreeSnapshot::Of(witness);
  }

  std::wstring Windows(const fs::path& path) const { return ToWindowsPath(path.string()); }

  // What another program can do to a folder it may rename: take it away and put a link to
  // another folder at its name.
  void ReplaceWithLink(const fs::path& path) {
    fs::rename(path, temp.path() / "levada");
    fs::create_directory_symlink(witness, path);
  }

  test::TempFolder temp;
  test::posix::EnvironmentScope driveC{"COFRIX_DRIVE_C", temp.path().string()};
  PosixFileSystem files;
  const fs::path folder = temp.path() / "Fotos";
  const fs::path witness = temp.path() / "testemunha";
  test::TreeSnapshot witnessBefore;
};

TEST_F(HeldFolder, RefusesWhatIsNoFolderOfItsOwn) {
  fs::create_directory_symlink(witness, temp.path() / "link");
  std::ofstream(temp.path() / "arquivo") << "x";
  const struct {
    const char* name;
    uint32_t error;
  } cases[] = {{"link", error::kStoppedOnLink},
               {"arquivo", error::kDirectory},
               {"nada", error::kFileNotFound},
               {"nada/mais", error::kPathNotFound}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FolderHold hold = files.HoldFolder(Windows(temp.path() / c.name));
    EXPECT_FALSE(hold.held);
    EXPECT_EQ(hold.error, c.error);
  }
}

TEST_F(HeldFolder, PathsBelowItReachItAfterALinkTookItsName) {
  const FolderHold hold = files.HoldFolder(Windows(folder));
  ASSERT_TRUE(hold.held);
  ReplaceWithLink(folder);

  const std::wstring path = Windows(folder);
  EXPECT_TRUE(files.WriteNewFile(path + L"\\desktop.ini", "marcador"));
  EXPECT_EQ(files.CreateFolder(path + L"\\Conteudo"), error::kSuccess);
  EXPECT_EQ(files.MoveContents(path, path + L"\\Conteudo", {L"Conteudo", L"desktop.ini"}).error,
            error::kSuccess);
  EXPECT_TRUE(files.SetAttributes(path, attr::kHidden));
  const Listing listing = files.Find(path + L"\\*");
  ASSERT_EQ(listing.error, error::kSuccess);
  ASSERT_EQ(listing.entries.size(), 2u);

  EXPECT_EQ(test::TreeSnapshot::Of(witness), witnessBefore);
  EXPECT_TRUE(fs::exists(temp.path() / "levada" / "Conteudo" / "nota.txt"));
  EXPECT_TRUE(fs::exists(temp.path() / "levada" / "desktop.ini"));
}

TEST_F(HeldFolder, ARenameKeepsTheHoldAndIsUndoneWhenALinkTookTheName) {
  const FolderHold hold = files.HoldFolder(Windows(folder));
  ASSERT_TRUE(hold.held);
  const fs::path renamed = temp.path() / "Fotos.protegida";
  ASSERT_EQ(files.Move(Windows(folder), Windows(renamed)), error::kSuccess);
  ReplaceWithLink(renamed);
  // Still the held folder under its new name, wherever it went.
  EXPECT_TRUE(files.WriteNewFile(Windows(renamed) + L"\\novo.txt", "x"));
  EXPECT_TRUE(fs::exists(temp.path() / "levada" / "novo.txt"));

  // The program's own rename finds a link, not the folder: nothing moves for good.
  EXPECT_NE(files.Move(Windows(renamed), Windows(folder)), error::kSuccess);
  EXPECT_TRUE(fs::is_symlink(renamed));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
  EXPECT_EQ(test::TreeSnapshot::Of(witness), witnessBefore);
}

TEST_F(HeldFolder, LetGoItsPathsAreThePlainPathsAgain) {
  { const FolderHold hold = files.HoldFolder(Windows(folder)); }
  ReplaceWithLink(folder);
  EXPECT_TRUE(files.Exists(Windows(folder) + L"\\alheio.txt"));
}

}  // namespace
}  // namespace cofrix::platform::posix
