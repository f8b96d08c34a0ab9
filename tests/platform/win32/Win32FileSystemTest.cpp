#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>

#include <gtest/gtest.h>

#include "platform/win32/KnownFolders.h"
#include "platform/win32/PrivateFolderSecurity.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Processes.h"
#include "support/TempFolder.h"

namespace cofrix::platform::win32 {
namespace {

// cmd by its full path, the only way the process port starts a program.
std::wstring Cmd() { return L"\"" + SystemFolder() + L"\\cmd.exe\""; }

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
  EXPECT_EQ(Win32Processes().RunMinimisedAndWait({Cmd() + L" /c \"" + In(L"dp.bat") + L"\""}), 4);

  held.reset();
  EXPECT_TRUE(files.RemoveFile(In(L"dp.bat")));
}

// The batch file as the unlock ladders make it: other processes that try to overwrite,
// rename or delete it while it is held change nothing, and cmd runs what was written.
TEST_F(Win32FileSystemTest, CmdRunsANewHeldFileThatNoOtherProcessCanChange) {
  auto held = files.CreateNewHeld(In(L"dp.bat"), "@exit 4\r\n");
  ASSERT_NE(held, nullptr);
  Win32Processes processes;
  processes.RunMinimisedAndWait({Cmd() + L" /c \"echo @exit 0> \"" + In(L"dp.bat") + L"\"\""});
  processes.RunMinimisedAndWait({Cmd() + L" /c ren \"" + In(L"dp.bat") + L"\" other.bat"});
  processes.RunMinimisedAndWait({Cmd() + L" /c del \"" + In(L"dp.bat") + L"\""});
  EXPECT_EQ(files.ReadAll(In(L"dp.bat")), "@exit 4\r\n");
  EXPECT_FALSE(files.Exists(In(L"other.bat")));
  EXPECT_EQ(processes.RunMinimisedAndWait({Cmd() + L" /c \"" + In(L"dp.bat") + L"\""}), 4);

  held.reset();
  EXPECT_TRUE(files.RemoveFile(In(L"dp.bat")));
}

// While held, the folder cannot be renamed or removed, so no folder of another program can
// take its place; the program works in it as in any folder.
TEST_F(Win32FileSystemTest, AHeldPrivateFolderStaysWhereItIs) {
  auto folder = files.CreatePrivateFolder(temp.path().wstring());
  ASSERT_NE(folder, nullptr);
  const std::wstring path = folder->path();
  ASSERT_TRUE(files.WriteAll(path + L"\\Cofrix.exe", "installer"));
  ASSERT_TRUE(files.RemoveFile(path + L"\\Cofrix.exe"));
  EXPECT_NE(files.Move(path, In(L"elsewhere")), error::kSuccess);
  EXPECT_FALSE(files.RemoveFolder(path));

  folder.reset();
  EXPECT_TRUE(files.RemoveFolder(path));
}

// Wine keeps no access lists (it turns them into mode bits), so the list is read back as it
// is built, entry by entry, the way Windows stores it.
TEST(PrivateFolderSecurity, GrantsFullControlToTheAdministratorsAndTheSystemOnly) {
  PrivateFolderSecurity security;
  ASSERT_TRUE(security.IsValid());
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(security.Descriptor(), &control, &revision));
  EXPECT_TRUE(control & SE_DACL_PRESENT);
  EXPECT_TRUE(control & SE_DACL_PROTECTED);  // nothing inherited from the folder above
  BOOL present = FALSE;
  BOOL defaulted = TRUE;
  ACL* dacl = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(security.Descriptor(), &present, &dacl, &defaulted));
  EXPECT_TRUE(present);
  EXPECT_FALSE(defaulted);
  ASSERT_EQ(dacl, security.Dacl());
  ACL_SIZE_INFORMATION size{};
  ASSERT_TRUE(GetAclInformation(dacl, &size, sizeof size, AclSizeInformation));
  EXPECT_EQ(size.AceCount, 2u);

  ULONG count = 0;
  EXPLICIT_ACCESSW* entries = nullptr;
  ASSERT_EQ(GetExplicitEntriesFromAclW(dacl, &count, &entries), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(count, 2u);
  const WELL_KNOWN_SID_TYPE expected[] = {WinBuiltinAdministratorsSid, WinLocalSystemSid};
  for (ULONG index = 0; index < count; ++index) {
    SCOPED_TRACE(index);
    const EXPLICIT_ACCESSW& entry = entries[index];
    EXPECT_EQ(entry.grfAccessMode, GRANT_ACCESS);
    EXPECT_EQ(entry.grfAccessPermissions, static_cast<DWORD>(FILE_ALL_ACCESS));
    EXPECT_EQ(entry.grfInheritance, static_cast<DWORD>(SUB_CONTAINERS_AND_OBJECTS_INHERIT));
    ASSERT_EQ(entry.Trustee.TrusteeForm, TRUSTEE_IS_SID);
    EXPECT_TRUE(IsWellKnownSid(reinterpret_cast<PSID>(entry.Trustee.ptstrName), expected[index]));
  }
  LocalFree(entries);
}

// What Wine gives back from disk is rebuilt from the mode bits: as far as it goes, no entry
// lets everyone or the ordinary users in.
TEST(PrivateFolderSecurity, NoEntryOnDiskLetsEveryoneOrTheUsersIn) {
  cofrix::test::TempFolder temp;
  Win32FileSystem files;
  auto folder = files.CreatePrivateFolder(temp.path().wstring());
  ASSERT_NE(folder, nullptr);
  ACL* dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(folder->path().c_str(), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                                  &descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_NE(dacl, nullptr);
  ULONG count = 0;
  EXPLICIT_ACCESSW* entries = nullptr;
  ASSERT_EQ(GetExplicitEntriesFromAclW(dacl, &count, &entries), static_cast<DWORD>(ERROR_SUCCESS));
  for (ULONG index = 0; index < count; ++index) {
    if (entries[index].Trustee.TrusteeForm != TRUSTEE_IS_SID) continue;
    const PSID sid = reinterpret_cast<PSID>(entries[index].Trustee.ptstrName);
    for (WELL_KNOWN_SID_TYPE outsider :
         {WinWorldSid, WinBuiltinUsersSid, WinAuthenticatedUserSid, WinInteractiveSid}) {
      EXPECT_FALSE(entries[index].grfAccessMode == GRANT_ACCESS && IsWellKnownSid(sid, outsider))
          << "entry " << index;
    }
  }
  LocalFree(entries);
  LocalFree(descriptor);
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
