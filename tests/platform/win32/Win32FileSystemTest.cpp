#include <gtest/gtest.h>

#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Processes.h"
#include "support/TempFolder.h"

namespace cofrix::platform::win32 {
namespace {

class Win32FileSystemTest : public ::testing::Test {
 protected:
  std::wstring In(const std::wstring& name) const { return (temp.path() / name).wstring(); }

  cofrix::test::TempFolder temp;
  Win32FileSystem files;
};

TEST_F(Win32FileSystemTest, AHeldFileCannotBeChangedButCanBeRead) {
  ASSERT_TRUE(files.WriteAll(In(L"dp.bat"), "@exit 4\r\n"));
  auto held = files.HoldAgainstChanges(In(L"dp.bat"));
  ASSERT_NE(held, nullptr);

  EXPECT_FALSE(files.RemoveFile(In(L"dp.bat")));
  EXPECT_EQ(files.Move(In(L"dp.bat"), In(L"other.bat")), error::kSharingViolation);
  EXPECT_FALSE(files.WriteAll(In(L"dp.bat"), "@exit 0\r\n"));
  EXPECT_EQ(files.ReadAll(In(L"dp.bat")), "@exit 4\r\n");
  // The command interpreter can still run the batch file it is held for.
  EXPECT_EQ(Win32Processes().RunMinimisedAndWait({L"cmd /c \"" + In(L"dp.bat") + L"\""}), 4);

  held.reset();
  EXPECT_TRUE(files.RemoveFile(In(L"dp.bat")));
}

TEST_F(Win32FileSystemTest, HoldingAMissingFileGivesNothing) {
  EXPECT_EQ(files.HoldAgainstChanges(In(L"absent.bat")), nullptr);
}

// A folder's desktop.ini is hidden and system; creating a file anew over such a file is
// refused by Windows, so rewriting it must neither fail nor lose its attributes.
TEST_F(Win32FileSystemTest, RewritingAHiddenSystemFileKeepsItsAttributes) {
  ASSERT_TRUE(files.WriteAll(In(L"desktop.ini"), "a long first content"));
  ASSERT_TRUE(files.SetAttributes(In(L"desktop.ini"), attr::kHidden | attr::kSystem));

  ASSERT_TRUE(files.WriteAll(In(L"desktop.ini"), "short"));

  EXPECT_EQ(files.ReadAll(In(L"desktop.ini")), "short");
  auto attributes = files.GetAttributes(In(L"desktop.ini"));
  ASSERT_TRUE(attributes.has_value());
  EXPECT_EQ(*attributes & (attr::kHidden | attr::kSystem), attr::kHidden | attr::kSystem);
}

TEST_F(Win32FileSystemTest, FindListsHiddenAndSystemEntriesButNotTheDotEntries) {
  ASSERT_TRUE(files.WriteAll(In(L"Desktop.ini"), ""));
  ASSERT_TRUE(files.SetAttributes(In(L"Desktop.ini"), attr::kHidden | attr::kSystem));
  ASSERT_EQ(files.CreateFolder(In(L"Fotos\u00A0")), error::kSuccess);

  Listing listing = files.Find(In(L"*"));

  EXPECT_EQ(listing.error, error::kSuccess);
  ASSERT_EQ(listing.entries.size(), 2u);
  for (const DirEntry& entry : listing.entries) {
    if (entry.name == L"Desktop.ini") {
      EXPECT_EQ(entry.attributes & (attr::kHidden | attr::kSystem), attr::kHidden | attr::kSystem);
    } else {
      EXPECT_EQ(entry.name, L"Fotos\u00A0");
      EXPECT_TRUE(entry.attributes & attr::kDirectory);
    }
  }
}

TEST_F(Win32FileSystemTest, FindReportsTheErrorOfTheFirstCall) {
  EXPECT_EQ(files.Find(In(L"Desktop.ini")).error, error::kFileNotFound);
  EXPECT_EQ(files.Find(In(L"absent\\Desktop.ini")).error, error::kPathNotFound);
}

TEST_F(Win32FileSystemTest, MoveNeverReplacesAndCreateFolderReportsTheCode) {
  ASSERT_TRUE(files.WriteAll(In(L"a.txt"), "a"));
  ASSERT_TRUE(files.WriteAll(In(L"b.txt"), "b"));

  EXPECT_EQ(files.Move(In(L"a.txt"), In(L"b.txt")), error::kAlreadyExists);
  EXPECT_EQ(files.ReadAll(In(L"b.txt")), "b");
  EXPECT_TRUE(files.Exists(In(L"a.txt")));
  EXPECT_EQ(files.CreateFolder(In(L"a.txt")), error::kAlreadyExists);
  EXPECT_EQ(files.CreateFolder(In(L"absent\\x")), error::kPathNotFound);
}

}  // namespace
}  // namespace cofrix::platform::win32
