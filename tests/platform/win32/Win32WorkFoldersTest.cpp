#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32WorkFolders.h"
#include "platform/win32/WorkRootSecurity.h"
#include "support/TempFolder.h"

namespace cofrix::platform::win32 {
namespace {

namespace fs = std::filesystem;

// A security descriptor from its text form, freed when it goes.
class Descriptor {
 public:
  explicit Descriptor(const wchar_t* text) {
    ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor_,
                                                         nullptr);
  }
  ~Descriptor() { LocalFree(descriptor_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  PSID Owner() const {
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    GetSecurityDescriptorOwner(descriptor_, &owner, &defaulted);
    return owner;
  }
  ACL* Dacl() const {
    ACL* dacl = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    GetSecurityDescriptorDacl(descriptor_, &present, &dacl, &defaulted);
    return dacl;
  }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// Only the administrators and the system may own the root or be allowed anything in it: the
// same user's programs without elevation share the user's SID, and the user's other groups
// are theirs too.
TEST(WorkRootSecurity, OnlyTheAdministratorsAndTheSystemMayOwnOrUseTheRoot) {
  struct Case {
    const wchar_t* descriptor;
    bool fit;
  } cases[] = {
      {L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)", true},
      {L"O:SYD:(A;;FA;;;SY)", true},
      // A deny entry only takes away.
      {L"O:BAD:(D;;FA;;;WD)(A;OICI;FA;;;BA)", true},
      {L"O:BUD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)", false},
      {L"O:S-1-5-21-1-2-3-1001D:P(A;OICI;FA;;;BA)", false},
      {L"O:BAD:(A;OICI;FA;;;BA)(A;OICI;0x4;;;BU)", false},
      {L"O:BAD:(A;OICI;FA;;;BA)(A;OICIIO;FA;;;CO)", false},
      {L"O:BAD:(A;;FR;;;WD)(A;;FA;;;BA)", false},
      {L"O:BAD:(A;;FA;;;S-1-5-21-1-2-3-1001)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.descriptor);
    Descriptor descriptor(c.descriptor);
    ASSERT_NE(descriptor.Dacl(), nullptr);
    EXPECT_EQ(KeepsToAdministrators(descriptor.Owner(), descriptor.Dacl(), nullptr), c.fit);
  }
  // No access list at all gives everyone everything.
  Descriptor owned(L"O:BA");
  EXPECT_FALSE(KeepsToAdministrators(owned.Owner(), nullptr, nullptr));
  // The one more SID trusted under Wine: this process's user.
  Descriptor user(L"O:S-1-5-21-1-2-3-1001D:(A;;FA;;;SY)(A;;FA;;;S-1-5-21-1-2-3-1001)");
  EXPECT_TRUE(KeepsToAdministrators(user.Owner(), user.Dacl(), user.Owner()));
}

class Win32WorkFoldersTest : public ::testing::Test {
 protected:
  cofrix::test::TempFolder temp;
  fs::path root = temp.path() / L"Cofrix";
  Win32FileSystem files;
  Win32WorkFolders work{files, root.wstring()};
};

// A missing root is made and a new folder of its own is made in it for each use; while one
// is held, neither it nor the root can be renamed.
TEST_F(Win32WorkFoldersTest, AMissingRootIsMadeAndHeldWhileAFolderInItIsInUse) {
  std::unique_ptr<PrivateFolder> first = work.CreateWorkFolder();
  ASSERT_NE(first, nullptr);
  std::unique_ptr<PrivateFolder> second = work.CreateWorkFolder();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->path(), second->path());
  EXPECT_EQ(fs::path(first->path()).parent_path(), root);
  EXPECT_TRUE(fs::is_directory(first->path()));
  const std::wstring away = (temp.path() / L"Fora").wstring();
  EXPECT_FALSE(MoveFileW(root.c_str(), away.c_str()));
  EXPECT_FALSE(MoveFileW(first->path().c_str(), away.c_str()));

  const std::wstring firstPath = first->path();
  first.reset();
  second.reset();
  EXPECT_TRUE(RemoveDirectoryW(firstPath.c_str()));
}

// A root that is not a folder, or that grants anyone else anything, is not used.
TEST_F(Win32WorkFoldersTest, ARootThatFailsTheCheckIsNotUsed) {
  std::ofstream(root) << "a file";
  EXPECT_EQ(work.CreateWorkFolder(), nullptr);
  fs::remove(root);

  ASSERT_NE(work.CreateWorkFolder(), nullptr);
  Descriptor open(L"D:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;FA;;;WD)");
  ASSERT_EQ(SetNamedSecurityInfoW(const_cast<wchar_t*>(root.c_str()), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION, nullptr, nullptr, open.Dacl(),
                                  nullptr),
            ERROR_SUCCESS);
  const size_t before = std::distance(fs::directory_iterator(root), fs::directory_iterator());
  EXPECT_EQ(work.CreateWorkFolder(), nullptr);
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()),
            static_cast<std::ptrdiff_t>(before));
}

}  // namespace
}  // namespace cofrix::platform::win32
