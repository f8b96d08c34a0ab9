#include "platform/posix/PosixFileSystem.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "platform/posix/PathMapping.h"
#include "platform/posix/UniqueFd.h"
#include "support/TempFolder.h"
#include "support/posix/ProcessStateScopes.h"

namespace cofrix::platform::posix {
namespace {

namespace fs = std::filesystem;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  std::string Host(const std::string& relative) const { return (temp_.path() / relative).string(); }
  // Every path under the folder, relative to it: two folders that went through the same
  // moves hold the same tree.
  std::set<std::string> Tree(const std::string& relative) const {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(Host(relative))) {
      entries.insert(fs::relative(entry.path(), Host(relative)).string());
    }
    return entries;
  }
  void MakeFile(const std::string& relative) { std::ofstream(Host(relative)) << "x"; }
  // The same Src and Dst folders under "one" and "batch", for one road of a move each.
  void MakeTwinTrees(const std::vector<std::string>& sourceFiles,
                     const std::vector<std::string>& destinationFiles) {
    for (const std::string twin : {"one", "batch"}) {
      for (const std::string& file : sourceFiles) {
        fs::create_directories(fs::path(Host(twin + "/Src/" + file)).parent_path());
        MakeFile(twin + "/Src/" + file);
      }
      fs::create_directories(Host(twin + "/Dst"));
      for (const std::string& file : destinationFiles) MakeFile(twin + "/Dst/" + file);
    }
  }

  std::string StoredValue(const std::string& relative) const {
    char value[64] = {};
    ssize_t size = getxattr(Host(relative).c_str(), "user.DOSATTRIB", value, sizeof value);
    return size < 0 ? "" : std::string(value, static_cast<size_t>(size));
  }

  test::TempFolder temp_;
  test::posix::EnvironmentScope driveC_{"COFRIX_DRIVE_C", temp_.path().string()};
  PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, AttributesAreKeptAsSambaAndWineKeepThem) {
  MakeFile("desktop.ini");
  ASSERT_TRUE(files_.SetAttributes(L"C:\\desktop.ini", attr::kHidden | attr::kSystem));
  EXPECT_EQ(StoredValue("desktop.ini"), "0x6");
  ASSERT_TRUE(files_.SetAttributes(L"C:\\desktop.ini", attr::kNormal));
  EXPECT_EQ(StoredValue("desktop.ini"), "");

  // Samba follows the text with a NUL and a binary record of its own.
  MakeFile("samba.txt");
  const char samba[] = "0x22\0\x03\x00\x04";
  ASSERT_EQ(setxattr(Host("samba.txt").c_str(), "user.DOSATTRIB", samba, sizeof samba - 1, 0), 0);
  EXPECT_EQ(files_.GetAttributes(L"C:\\SAMBA.TXT"), attr::kHidden | attr::kArchive);
}

// What Windows does and Wine, which the shared tests run under, does not.
TEST_F(PosixFileSystemTest, KeepsWhatWindowsKeepsWhereWineDiffers) {
  MakeFile("desktop.ini");
  std::filesystem::create_directory(Host("Fotos"));
  // No archive bit of its own on a file, and a read-only bit kept on a folder.
  EXPECT_EQ(files_.GetAttributes(L"C:\\desktop.ini"), attr::kNormal);
  ASSERT_TRUE(files_.SetAttributes(L"C:\\Fotos", attr::kReadOnly | attr::kSystem));
  EXPECT_EQ(files_.GetAttributes(L"C:\\Fotos"), attr::kDirectory | attr::kReadOnly | attr::kSystem);
  // A read-only file is not rewritten, even for root.
  ASSERT_TRUE(files_.SetAttributes(L"C:\\desktop.ini", attr::kReadOnly));
  EXPECT_FALSE(files_.WriteAll(L"C:\\desktop.ini", "changed"));
  EXPECT_EQ(files_.ReadAll(L"C:\\desktop.ini"), "x");
  // A rename may change only the letter case.
  EXPECT_EQ(files_.Move(L"C:\\Fotos", L"C:\\FOTOS"), error::kSuccess);
  EXPECT_TRUE(std::filesystem::is_directory(Host("FOTOS")));
  EXPECT_FALSE(std::filesystem::exists(Host("Fotos")));
}

// Linux keeps no attributes of a link of its own: setting them on one changes nothing of
// the file or folder it leads to, which another program may have chosen.
TEST_F(PosixFileSystemTest, SettingAttributesOnALinkLeavesWhatItLeadsToAlone) {
  MakeFile("other.ini");
  fs::create_directory(Host("other"));
  ASSERT_TRUE(files_.SetAttributes(L"C:\\other.ini", attr::kHidden | attr::kArchive));
  ASSERT_TRUE(files_.SetAttributes(L"C:\\other", attr::kHidden | attr::kArchive));
  ASSERT_EQ(symlink(Host("other.ini").c_str(), Host("desktop.ini").c_str()), 0);
  ASSERT_EQ(symlink(Host("other").c_str(), Host("Fotos").c_str()), 0);
  for (const uint32_t attributes : {attr::kNormal, attr::kHidden | attr::kSystem}) {
    EXPECT_FALSE(files_.SetAttributes(L"C:\\desktop.ini", attributes));
    EXPECT_FALSE(files_.SetAttributes(L"C:\\Fotos", attributes));
  }
  EXPECT_EQ(StoredValue("other.ini"), "0x22");
  EXPECT_EQ(StoredValue("other"), "0x22");
}

// Linux lets one folder hold names that differ only in case; Windows names cannot.
TEST_F(PosixFileSystemTest, MoveRefusesATargetThatDiffersOnlyInCase) {
  std::filesystem::create_directories(Host("F/C"));
  MakeFile("F/a.jpg");
  MakeFile("F/A.JPG");
  MakeFile("F/B.jpg");
  EXPECT_EQ(files_.Move(L"C:\\F\\B.jpg", L"C:\\F\\C\\B.jpg"), error::kSuccess);
  EXPECT_EQ(files_.Move(L"C:\\F\\a.jpg", L"C:\\F\\C\\a.jpg"), error::kSuccess);
  EXPECT_EQ(files_.Move(L"C:\\F\\A.JPG", L"C:\\F\\C\\A.JPG"), error::kAlreadyExists);
  MakeFile("F/C/other.txt");
  MakeFile("F/OTHER.TXT");
  EXPECT_EQ(files_.Move(L"C:\\F\\OTHER.TXT", L"C:\\F\\C\\OTHER.TXT"), error::kAlreadyExists);
  EXPECT_TRUE(std::filesystem::exists(Host("F/A.JPG")));
  EXPECT_TRUE(std::filesystem::exists(Host("F/OTHER.TXT")));
}

TEST_F(PosixFileSystemTest, AFolderWithoutPermissionsStillExists) {
  fs::create_directory(Host("Fotos"));
  chmod(Host("Fotos").c_str(), 0);
  EXPECT_TRUE(files_.Exists(L"C:\\Fotos"));
  EXPECT_EQ(files_.GetAttributes(L"C:\\fotos"), attr::kDirectory);
}

TEST_F(PosixFileSystemTest, FindListsInTheOrderNtfsKeeps) {
  for (const char* name : {"b", "C", "a", "\u00C1gua"}) MakeFile(name);
  Listing listing = files_.Find(L"C:\\DOCS\\..\\*");
  ASSERT_EQ(listing.error, error::kSuccess);
  std::vector<std::wstring> names;
  for (const DirEntry& entry : listing.entries) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"a", L"b", L"C", L"\u00C1gua"}));
}

TEST_F(PosixFileSystemTest, FindNamesListsWhatFindListsInTheSameOrder) {
  for (const char* name : {"b", "C", "a", "\u00C1gua"}) MakeFile(name);
  fs::create_directory(Host("Fotos"));
  std::vector<std::wstring> found, named;
  for (const DirEntry& entry : files_.Find(L"C:\\*").entries) found.push_back(entry.name);
  for (const DirEntry& entry : files_.FindNames(L"C:\\*").entries) named.push_back(entry.name);
  EXPECT_EQ(named, found);
  EXPECT_EQ(files_.FindNames(L"C:\\missing\\*").error, error::kPathNotFound);
}

// The batch must end exactly as the same moves made one by one: twin trees, one moved each
// way, then compared name by name.
TEST_F(PosixFileSystemTest, MoveEntriesEndsAsMovesOneByOneWould) {
  const std::vector<std::string> sourceFiles = {"a.jpg", "A.JPG", "b.txt", "dot.", "Taken.txt",
                                                "case.TXT", "Sub/inner.txt"};
  const std::vector<std::wstring> names = {L"b.txt", L"a.jpg", L"A.JPG", L"dot.", L"taken.txt",
                                           L"CASE.txt", L"missing", L"Sub", L"b.txt"};
  MakeTwinTrees(sourceFiles, {"TAKEN.txt"});
  const uint32_t oneByOne =
      files_.FileSystem::MoveEntries(L"C:\\one\\Src", L"C:\\one\\Dst", names);
  const uint32_t batch = files_.MoveEntries(L"C:\\batch\\Src", L"C:\\batch\\DST", names);
  EXPECT_EQ(batch, oneByOne);
  EXPECT_EQ(batch, error::kAlreadyExists);  // "A.JPG" after "a.jpg"
  EXPECT_EQ(Tree("batch"), Tree("one"));
  EXPECT_TRUE(fs::exists(Host("batch/Dst/Sub/inner.txt")));
  EXPECT_TRUE(fs::exists(Host("batch/Src/A.JPG")));

  // A folder that is not there moves nothing, with Move's error.
  EXPECT_EQ(files_.MoveEntries(L"C:\\batch\\Src", L"C:\\nowhere", {L"A.JPG"}),
            error::kPathNotFound);
}

// Enough names that the target's index folds its recent additions into the rest.
TEST_F(PosixFileSystemTest, MoveEntriesStillSeesEarlierNamesAfterManyMoves) {
  fs::create_directories(Host("Src"));
  fs::create_directories(Host("Dst"));
  std::vector<std::wstring> names;
  for (int index = 0; index < 3000; ++index) {
    MakeFile("Src/n" + std::to_string(index));
    names.push_back(L"n" + std::to_wstring(index));
  }
  MakeFile("Src/N7");
  MakeFile("Src/N2999");
  names.push_back(L"N7");
  names.push_back(L"N2999");
  EXPECT_EQ(files_.MoveEntries(L"C:\\Src", L"C:\\Dst", names), error::kAlreadyExists);
  EXPECT_TRUE(fs::exists(Host("Src/N7")));
  EXPECT_TRUE(fs::exists(Host("Src/N2999")));
  EXPECT_TRUE(fs::exists(Host("Dst/n2999")));
  EXPECT_EQ(std::distance(fs::directory_iterator(Host("Dst")), fs::directory_iterator()), 3000);
}

// Read and moved in one pass, the contents must end as a listing moved name by name would:
// twin trees, one moved each way, then compared entry by entry.
TEST_F(PosixFileSystemTest, MoveContentsEndsAsAListingMovedNameByNameWould) {
  const std::vector<std::string> sourceFiles = {"b.txt", "Taken.txt", "\u00E1gua",
                                                "desktop.ini", "Desktop.INI", "Sub/inner.txt"};
  MakeTwinTrees(sourceFiles, {"TAKEN.txt", "\u00C1GUA"});
  const std::vector<std::wstring> except = {L"desktop.ini", L"missing"};
  const ContentsMove oneByOne =
      files_.FileSystem::MoveContents(L"C:\\one\\Src", L"C:\\one\\Dst", except);
  const ContentsMove batch = files_.MoveContents(L"C:\\batch\\Src", L"C:\\batch\\DST", except);
  EXPECT_EQ(batch.error, oneByOne.error);
  EXPECT_EQ(batch.error, error::kAlreadyExists);  // "Taken.txt" and "\u00E1gua"
  EXPECT_EQ(batch.kept, std::vector<std::wstring>{L"desktop.ini"});
  EXPECT_EQ(oneByOne.kept, batch.kept);
  EXPECT_EQ(Tree("batch"), Tree("one"));
  EXPECT_TRUE(fs::exists(Host("batch/Dst/Sub/inner.txt")));
  EXPECT_TRUE(fs::exists(Host("batch/Dst/Desktop.INI")));
  EXPECT_TRUE(fs::exists(Host("batch/Src/\u00E1gua")));

  EXPECT_EQ(files_.MoveContents(L"C:\\nowhere", L"C:\\batch\\Dst", {}).error,
            error::kPathNotFound);
}

// Names that differ only in letter case can share a Linux folder; once one of them has moved,
// the other finds its name taken, however many moves came between.
TEST_F(PosixFileSystemTest, MoveContentsLetsOnlyOneSpellingOfANameThrough) {
  fs::create_directories(Host("Src"));
  fs::create_directories(Host("Dst"));
  for (int index = 0; index < 3000; ++index) MakeFile("Src/n" + std::to_string(index));
  MakeFile("Src/N7");
  MakeFile("Src/N2999");
  MakeFile("Src/\u00C9");
  MakeFile("Src/\u00E9");
  EXPECT_EQ(files_.MoveContents(L"C:\\Src", L"C:\\Dst", {}).error, error::kAlreadyExists);
  EXPECT_EQ(std::distance(fs::directory_iterator(Host("Src")), fs::directory_iterator()), 3);
  EXPECT_EQ(std::distance(fs::directory_iterator(Host("Dst")), fs::directory_iterator()), 3001);
}

TEST_F(PosixFileSystemTest, ADriveRootHasNoDotEntries) {
  // Windows finds "." only below the root, so an empty root searched with "*" finds nothing.
  EXPECT_EQ(files_.Find(L"C:\\*").error, error::kFileNotFound);
}

// TEMP is shared by every local user: a private folder is the owner's alone.
TEST_F(PosixFileSystemTest, APrivateFolderIsOpenToItsOwnerOnly) {
  auto folder = files_.CreatePrivateFolder(L"C:\\");
  ASSERT_NE(folder, nullptr);
  const auto host = ToHostPath(folder->path());
  ASSERT_TRUE(host);
  struct stat info {};
  ASSERT_EQ(lstat(host->c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// A link planted at the name, wherever it points, is not a free name.
TEST_F(PosixFileSystemTest, CreateNewHeldDoesNotFollowALinkAtTheName) {
  MakeFile("target.bat");
  ASSERT_EQ(symlink(Host("target.bat").c_str(), Host("dp.bat").c_str()), 0);
  ASSERT_EQ(symlink(Host("nowhere.bat").c_str(), Host("dangling.bat").c_str()), 0);
  EXPECT_EQ(files_.CreateNewHeld(L"C:\\dp.bat", "@echo off\r\n"), nullptr);
  EXPECT_EQ(files_.CreateNewHeld(L"C:\\dangling.bat", "@echo off\r\n"), nullptr);
  EXPECT_FALSE(fs::exists(Host("nowhere.bat")));
}

TEST_F(PosixFileSystemTest, HeldFileCarriesASharedLock) {
  MakeFile("dp.bat");
  auto held = files_.HoldAgainstChanges(L"C:\\DP.BAT");
  ASSERT_NE(held, nullptr);
  UniqueFd other(open(Host("dp.bat").c_str(), O_RDWR | O_CLOEXEC));
  EXPECT_NE(flock(other.get(), LOCK_EX | LOCK_NB), 0);
  held.reset();
  EXPECT_EQ(flock(other.get(), LOCK_EX | LOCK_NB), 0);
}

}  // namespace
}  // namespace cofrix::platform::posix
