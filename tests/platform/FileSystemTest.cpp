#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/Platform.h"
#include "support/HeldFiles.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"

namespace cofrix::platform {
namespace {

using Names = std::set<std::wstring>;

class FileSystemTest : public ::testing::Test {
 protected:
  std::wstring PathOf(const std::wstring& name) const { return root_ + L"\\" + name; }

  void MakeFile(const std::wstring& name, std::string_view content = "x") {
    ASSERT_TRUE(files_.WriteAll(PathOf(name), content)) << name;
  }
  void MakeFolder(const std::wstring& name) {
    ASSERT_EQ(files_.CreateFolder(PathOf(name)), error::kSuccess) << name;
  }
  Names Found(const std::wstring& pattern) {
    Names names;
    for (const DirEntry& entry : files_.Find(PathOf(pattern)).entries) names.insert(entry.name);
    return names;
  }

  test::TempFolder temp_;
  std::wstring root_ = test::WindowsPathOf(temp_.path());
  FileSystem& files_ = HostPlatform().files;
};

TEST_F(FileSystemTest, ExistsSeesFilesAndFoldersOnly) {
  MakeFile(L"a.txt");
  MakeFolder(L"Fotos");
  EXPECT_TRUE(files_.Exists(PathOf(L"a.txt")));
  EXPECT_TRUE(files_.Exists(PathOf(L"Fotos")));
  EXPECT_TRUE(files_.Exists(root_));
  EXPECT_FALSE(files_.Exists(PathOf(L"missing")));
  EXPECT_FALSE(files_.Exists(PathOf(L"missing\\a.txt")));
}

// Wine marks every file as archived and keeps no read-only bit on folders, where Windows
// gives back exactly what was set; both agree on the bits compared here.
uint32_t WithoutArchive(std::optional<uint32_t> attributes) {
  return attributes.value_or(0) & ~attr::kArchive;
}

TEST_F(FileSystemTest, AttributesPersistAndReplaceOneAnother) {
  MakeFile(L"desktop.ini");
  MakeFolder(L"Fotos");
  const auto hiddenSystem = attr::kHidden | attr::kSystem;

  ASSERT_TRUE(files_.SetAttributes(PathOf(L"desktop.ini"), hiddenSystem));
  EXPECT_EQ(WithoutArchive(files_.GetAttributes(PathOf(L"desktop.ini"))), hiddenSystem);
  ASSERT_TRUE(files_.SetAttributes(PathOf(L"desktop.ini"), attr::kNormal));
  EXPECT_EQ(WithoutArchive(files_.GetAttributes(PathOf(L"desktop.ini"))) & ~attr::kNormal, 0u);

  // The directory bit comes from what the entry is, whatever a caller asks for.
  ASSERT_TRUE(files_.SetAttributes(PathOf(L"Fotos"), hiddenSystem));
  EXPECT_EQ(files_.GetAttributes(PathOf(L"Fotos")), attr::kDirectory | hiddenSystem);
  ASSERT_TRUE(files_.SetAttributes(PathOf(L"Fotos"), attr::kNormal));
  EXPECT_EQ(files_.GetAttributes(PathOf(L"Fotos")), attr::kDirectory);
  ASSERT_TRUE(files_.SetAttributes(PathOf(L"desktop.ini"), attr::kDirectory | attr::kHidden));
  EXPECT_EQ(WithoutArchive(files_.GetAttributes(PathOf(L"desktop.ini"))), attr::kHidden);

  EXPECT_FALSE(files_.GetAttributes(PathOf(L"missing")));
  EXPECT_FALSE(files_.SetAttributes(PathOf(L"missing"), attr::kHidden));
}

// A link is the entry itself, not what it leads to: what lets the program tell a folder
// from a link to one before it renames anything.
TEST_F(FileSystemTest, ALinkReadsAsAReparsePointNotAsItsTarget) {
  MakeFolder(L"Fotos");
  std::error_code failed;
  std::filesystem::create_directory_symlink(temp_.path() / "Fotos", temp_.path() / "Atalho",
                                            failed);
  if (failed) GTEST_SKIP() << "this system makes no links here: " << failed.message();

  EXPECT_EQ(files_.GetAttributes(PathOf(L"Atalho")).value_or(0) &
                (attr::kDirectory | attr::kReparsePoint),
            attr::kDirectory | attr::kReparsePoint);
  EXPECT_EQ(files_.GetAttributes(PathOf(L"Fotos")).value_or(0) & attr::kReparsePoint, 0u);
}

TEST_F(FileSystemTest, ReadOnlyFileCannotBeDeleted) {
  MakeFile(L"dp.bat", "before");
  ASSERT_TRUE(files_.SetAttributes(PathOf(L"dp.bat"), attr::kReadOnly));
  EXPECT_FALSE(files_.RemoveFile(PathOf(L"dp.bat")));
  EXPECT_EQ(files_.ReadAll(PathOf(L"dp.bat")), "before");

  ASSERT_TRUE(files_.SetAttributes(PathOf(L"dp.bat"), attr::kNormal));
  EXPECT_TRUE(files_.RemoveFile(PathOf(L"dp.bat")));
  EXPECT_FALSE(files_.Exists(PathOf(L"dp.bat")));
}

TEST_F(FileSystemTest, WriteAllCreatesOrTruncatesAndReadAllGivesTheBytes) {
  std::string bytes("[setup]\r\n\0\xFF", 11);
  ASSERT_TRUE(files_.WriteAll(PathOf(L"desktop.ini"), bytes));
  EXPECT_EQ(files_.ReadAll(PathOf(L"desktop.ini")), bytes);
  ASSERT_TRUE(files_.WriteAll(PathOf(L"desktop.ini"), "ab"));
  EXPECT_EQ(files_.ReadAll(PathOf(L"desktop.ini")), "ab");
  EXPECT_FALSE(files_.ReadAll(PathOf(L"missing.ini")));
  EXPECT_FALSE(files_.WriteAll(PathOf(L"missing\\new.ini"), "x"));
}

TEST_F(FileSystemTest, ReadProfileStringReadsAsThePrivateProfileReader) {
  MakeFile(L"desktop.ini", "[.ShellClassInfo]\r\nIcon=wrong section\r\n"
                           "[Setup]\r\n  Icon = \"-1234567\"  \r\nCLSID='verificador'\r\n"
                           "Owner=Jos\xE9\r\nLong=" + std::string(300, 'x') + "\r\n");
  struct Case {
    const char* section;
    const char* key;
    std::string value;
  } cases[] = {
      {"setup", "ICON", "-1234567"},  {"Setup", "CLSID", "verificador"},
      {"Setup", "Owner", "Jos\xE9"},  {"Setup", "Long", std::string(254, 'x')},
      {"Setup", "Missing", ""},       {"Missing", "Icon", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files_.ReadProfileString(PathOf(L"desktop.ini"), c.section, c.key), c.value)
        << c.section << "/" << c.key;
  }
  EXPECT_EQ(files_.ReadProfileString(PathOf(L"missing.ini"), "Setup", "Icon"), "");
}

// The reader takes its path in the ANSI code page, which lacks the full-width letter and the
// one-dot leader: neither may come out as the look-alike that names desktop.ini.
TEST_F(FileSystemTest, ReadProfileStringReadsNoFileItsNameOnlyLooksLike) {
  MakeFile(L"desktop.ini", "[Setup]\r\nIcon=1\r\n");
  for (const std::wstring name : {L"\uFF44esktop.ini", L"desktop\u2024ini"}) {
    EXPECT_EQ(files_.ReadProfileString(PathOf(name), "Setup", "Icon"), "");
  }
}

TEST_F(FileSystemTest, MoveRenamesButNeverReplaces) {
  MakeFile(L"a.txt", "a");
  MakeFile(L"b.txt", "b");
  MakeFolder(L"Fotos");
  MakeFolder(L"Empty");

  EXPECT_EQ(files_.Move(PathOf(L"a.txt"), PathOf(L"b.txt")), error::kAlreadyExists);
  EXPECT_EQ(files_.ReadAll(PathOf(L"a.txt")), "a");
  EXPECT_EQ(files_.ReadAll(PathOf(L"b.txt")), "b");
  // Linux's rename would silently replace an empty folder.
  EXPECT_EQ(files_.Move(PathOf(L"Fotos"), PathOf(L"Empty")), error::kAlreadyExists);
  EXPECT_TRUE(files_.Exists(PathOf(L"Fotos")));

  EXPECT_EQ(files_.Move(PathOf(L"a.txt"), PathOf(L"Fotos\\a.txt")), error::kSuccess);
  EXPECT_EQ(files_.ReadAll(PathOf(L"Fotos\\a.txt")), "a");
  EXPECT_FALSE(files_.Exists(PathOf(L"a.txt")));
  EXPECT_EQ(files_.Move(PathOf(L"Fotos"), PathOf(L"Fotos.{x}")), error::kSuccess);
  EXPECT_TRUE(files_.Exists(PathOf(L"Fotos.{x}\\a.txt")));
}

TEST_F(FileSystemTest, MoveReportsAMissingEntryOrFolder) {
  MakeFile(L"a.txt");
  EXPECT_EQ(files_.Move(PathOf(L"missing.txt"), PathOf(L"b.txt")), error::kFileNotFound);
  EXPECT_EQ(files_.Move(PathOf(L"missing\\a.txt"), PathOf(L"b.txt")), error::kPathNotFound);
  EXPECT_EQ(files_.Move(PathOf(L"a.txt"), PathOf(L"missing\\a.txt")), error::kPathNotFound);
  EXPECT_TRUE(files_.Exists(PathOf(L"a.txt")));
}

TEST_F(FileSystemTest, MoveEntriesMovesEveryNameItCanAndTellsTheFirstFailure) {
  MakeFolder(L"Src");
  MakeFolder(L"Dst");
  for (const wchar_t* name : {L"Src\\a.txt", L"Src\\b.txt", L"Src\\c.txt"}) MakeFile(name);
  MakeFile(L"Dst\\b.txt", "kept");
  MakeFolder(L"Src\\Fotos");
  EXPECT_EQ(files_.MoveEntries(PathOf(L"Src"), PathOf(L"Dst"),
                               {L"a.txt", L"b.txt", L"missing.txt", L"Fotos", L"c.txt"}),
            error::kAlreadyExists);
  EXPECT_EQ(Found(L"Dst\\*"), (Names{L"a.txt", L"b.txt", L"c.txt", L"Fotos"}));
  EXPECT_EQ(Found(L"Src\\*"), (Names{L"b.txt"}));
  EXPECT_EQ(files_.ReadAll(PathOf(L"Dst\\b.txt")), "kept");
  EXPECT_EQ(files_.MoveEntries(PathOf(L"Src"), PathOf(L"missing"), {L"b.txt"}),
            error::kPathNotFound);
  EXPECT_TRUE(files_.Exists(PathOf(L"Src\\b.txt")));
}

TEST_F(FileSystemTest, CreateAndRemoveFolderAsWindowsDoes) {
  EXPECT_EQ(files_.CreateFolder(PathOf(L"Fotos\u00A0")), error::kSuccess);
  EXPECT_EQ(files_.CreateFolder(PathOf(L"Fotos\u00A0")), error::kAlreadyExists);
  EXPECT_EQ(files_.CreateFolder(PathOf(L"missing\\Fotos")), error::kPathNotFound);
  MakeFile(L"Fotos\u00A0\\a.txt");
  EXPECT_FALSE(files_.RemoveFolder(PathOf(L"Fotos\u00A0")));
  EXPECT_FALSE(files_.RemoveFile(PathOf(L"Fotos\u00A0")));
  ASSERT_TRUE(files_.RemoveFile(PathOf(L"Fotos\u00A0\\a.txt")));
  EXPECT_TRUE(files_.RemoveFolder(PathOf(L"Fotos\u00A0")));
  EXPECT_FALSE(files_.Exists(PathOf(L"Fotos\u00A0")));
}

struct FindCase {
  const wchar_t* pattern;
  Names expected;
};

class FindPatternTest : public FileSystemTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindPatternTest, MatchesAsFindFirstFile) {
  for (const wchar_t* folder : {L"Fotos\u00A0", L"Docs"}) MakeFolder(folder);
  for (const wchar_t* file :
       {L"Fotos\u00A0.txt", L"a\u00A0b", L"desktop.ini", L"README", L"notes.txt", L"pack.tar.gz"}) {
    MakeFile(file);
  }
  EXPECT_EQ(Found(GetParam().pattern), GetParam().expected);
}

const Names kAll = {L"Fotos\u00A0", L"Docs",   L"Fotos\u00A0.txt", L"a\u00A0b",
                    L"desktop.ini", L"README", L"notes.txt",       L"pack.tar.gz"};

INSTANTIATE_TEST_SUITE_P(
    Patterns, FindPatternTest,
    ::testing::Values(FindCase{L"*", kAll},
                      // "*.*" and a trailing ".*" also take names without a dot.
                      FindCase{L"*.*", kAll},
                      FindCase{L"README.*", {L"README"}},
                      FindCase{L"*\u00A0.*", {L"Fotos\u00A0", L"Fotos\u00A0.txt"}},
                      FindCase{L"Desktop.ini", {L"desktop.ini"}},
                      FindCase{L"*.TXT", {L"Fotos\u00A0.txt", L"notes.txt"}},
                      FindCase{L"*.gz", {L"pack.tar.gz"}},
                      FindCase{L"n?tes.txt", {L"notes.txt"}},
                      FindCase{L"d*", {L"Docs", L"desktop.ini"}}));

TEST_F(FileSystemTest, FindReportsHiddenEntriesWithTheirAttributes) {
  MakeFile(L"desktop.ini");
  MakeFolder(L"Fotos");
  ASSERT_TRUE(files_.SetAttributes(PathOf(L"desktop.ini"), attr::kHidden | attr::kSystem));
  Listing listing = files_.Find(PathOf(L"*"));
  ASSERT_EQ(listing.error, error::kSuccess);
  ASSERT_EQ(listing.entries.size(), 2u);  // no "." and ".."
  for (const DirEntry& entry : listing.entries) {
    if (entry.name == L"desktop.ini") {
      EXPECT_EQ(WithoutArchive(entry.attributes), attr::kHidden | attr::kSystem);
    } else {
      EXPECT_EQ(entry.name, L"Fotos");
      EXPECT_EQ(entry.attributes, attr::kDirectory);
    }
  }
}

TEST_F(FileSystemTest, FindErrorsTellNothingFoundFromNoFolder) {
  MakeFolder(L"Fotos");
  EXPECT_EQ(files_.Find(PathOf(L"Fotos\\Desktop.ini")).error, error::kFileNotFound);
  EXPECT_EQ(files_.Find(PathOf(L"Fotos\\*.txt")).error, error::kFileNotFound);
  // "." and ".." match, so an empty folder is found empty rather than not found.
  Listing empty = files_.Find(PathOf(L"Fotos\\*"));
  EXPECT_EQ(empty.error, error::kSuccess);
  EXPECT_TRUE(empty.entries.empty());
  EXPECT_EQ(files_.Find(PathOf(L"missing\\Desktop.ini")).error, error::kPathNotFound);
  EXPECT_TRUE(files_.Find(PathOf(L"missing\\*")).entries.empty());
  // A folder named with its quotes is no path at all, not a missing one; a library item
  // of the shell is only missing.
  EXPECT_EQ(files_.Find(L"\"" + PathOf(L"Fotos") + L"\"\\Desktop.ini").error,
            error::kInvalidName);
  EXPECT_EQ(
      files_.Find(L"::{031E4825-7B94-4DC3-B131-E946B44C8DD5}\\Pictures.library-ms\\Desktop.ini")
          .error,
      error::kPathNotFound);
}

TEST_F(FileSystemTest, HoldAgainstChangesNeedsAnExistingFile) {
  MakeFile(L"dp.bat", "@echo off");
  MakeFolder(L"Fotos");
  auto held = files_.HoldAgainstChanges(PathOf(L"dp.bat"));
  EXPECT_NE(held, nullptr);
  EXPECT_EQ(files_.ReadAll(PathOf(L"dp.bat")), "@echo off");
  EXPECT_EQ(files_.HoldAgainstChanges(PathOf(L"missing.bat")), nullptr);
  EXPECT_EQ(files_.HoldAgainstChanges(PathOf(L"Fotos")), nullptr);
}

// The held file reads through its handle: a file put at its name after a rename is not what
// it reads.
TEST_F(FileSystemTest, AHeldFileReadsWhatItHoldsWhateverTheNameNowStandsFor) {
  MakeFile(L"Cofrix.exe", "verified");
  auto held = files_.HoldAgainstChanges(PathOf(L"Cofrix.exe"));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->ReadAll(), "verified");
  EXPECT_EQ(held->ReadAll(), "verified");
  EXPECT_FALSE(test::OthersCanChange(temp_.path() / "Cofrix.exe"));
  held.reset();
  EXPECT_TRUE(test::OthersCanChange(temp_.path() / "Cofrix.exe"));
}

TEST_F(FileSystemTest, CreateNewHeldTakesOnlyAFreeNameAndHoldsWhatItWrote) {
  MakeFile(L"dp.bat", "planted");
  MakeFolder(L"Fotos");
  EXPECT_EQ(files_.CreateNewHeld(PathOf(L"dp.bat"), "@echo off\r\n"), nullptr);
  EXPECT_EQ(files_.CreateNewHeld(PathOf(L"Fotos"), "@echo off\r\n"), nullptr);
  EXPECT_EQ(files_.CreateNewHeld(PathOf(L"missing\\dp.bat"), "@echo off\r\n"), nullptr);
  EXPECT_EQ(files_.ReadAll(PathOf(L"dp.bat")), "planted");

  auto held = files_.CreateNewHeld(PathOf(L"new.bat"), "@echo off\r\n");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->ReadAll(), "@echo off\r\n");
  EXPECT_EQ(files_.ReadAll(PathOf(L"new.bat")), "@echo off\r\n");
  EXPECT_FALSE(test::OthersCanChange(temp_.path() / "new.bat"));
  held.reset();
  EXPECT_TRUE(test::OthersCanChange(temp_.path() / "new.bat"));
}

TEST_F(FileSystemTest, EachPrivateFolderIsNewAndTheProgramsToWriteIn) {
  auto first = files_.CreatePrivateFolder(root_);
  auto second = files_.CreatePrivateFolder(root_);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->path(), second->path());
  for (const auto* folder : {first.get(), second.get()}) {
    ASSERT_TRUE(folder->path().starts_with(root_ + L"\\Cofrix-"));
    EXPECT_EQ(folder->path().find(L'\\', root_.size() + 1), std::wstring::npos);
    const Listing listing = files_.Find(folder->path() + L"\\*");
    EXPECT_EQ(listing.error, error::kSuccess);
    EXPECT_TRUE(listing.entries.empty());
  }
  const std::wstring file = first->path() + L"\\Cofrix.exe";
  EXPECT_TRUE(files_.WriteAll(file, "installer"));
  EXPECT_EQ(files_.Move(file, first->path() + L"\\Cofrix.tmp"), error::kSuccess);
  EXPECT_TRUE(files_.RemoveFile(first->path() + L"\\Cofrix.tmp"));
  EXPECT_EQ(files_.CreatePrivateFolder(PathOf(L"missing")), nullptr);
}

}  // namespace
}  // namespace cofrix::platform
