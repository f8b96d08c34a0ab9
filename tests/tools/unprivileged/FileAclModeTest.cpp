#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FileAclChild.h"
#include "support/TempFolder.h"

namespace cofrix::test {
namespace {

constexpr char kSavedModeName[] = "user.cofrix.mode";
const std::vector<std::string> kDenyEveryone{"/D", "Everyone:RXWDOPU", "/NOPROPAGATE"};

// The locked folder sits inside the temporary folder, which can then still be cleaned up.
class FileAclMode : public ::testing::Test {
 protected:
  FileAclMode() : folder_((temp_.path() / "Fotos").string()) {
    std::filesystem::create_directory(folder_);
  }

  mode_t Mode() const {
    struct stat info {};
    EXPECT_EQ(stat(folder_.c_str(), &info), 0);
    return info.st_mode & 07777;
  }

  void SetMode(mode_t mode) const { ASSERT_EQ(chmod(folder_.c_str(), mode), 0); }

  ChildOutcome Run(std::vector<std::string> switches, std::string folder = {}) const {
    switches.insert(switches.begin(), folder.empty() ? folder_ : folder);
    return RunFileAcl(switches);
  }

  bool HasSavedMode() const {
    return getxattr(folder_.c_str(), kSavedModeName, nullptr, 0) >= 0 || errno != ENODATA;
  }

  TempFolder temp_;
  std::string folder_;
};

struct RestoreCase {
  const char* name;
  std::vector<std::string> grant;
  mode_t before;
  mode_t after;
};

// Every grant and removal form the unlock ladders use gives the mode back; no form may leave
// the folder writable for anyone but its owner.
const RestoreCase kRestores[] = {
    {"direct grant", {"/S", "Todos:F", "/NOPROPAGATE"}, 0755, 0755},
    {"grant propagated", {"/S", "Everyone:F"}, 0750, 0750},
    {"forced grant", {"/S", "Todos:F", "/FORCE"}, 0700, 0700},
    {"batch grant", {"/S", "Todos:RXWDOPU"}, 0555, 0555},
    {"batch removal", {"/R", "Everyone", "/NOPROPAGATE"}, 0711, 0711},
    // Write access for others than the owner is not given back; the folder's own set-group-ID
    // and sticky bits stay.
    {"group folder", {"/S", "Everyone:RXDWOPU", "/NOPROPAGATE"}, 02770, 02750},
    {"world-writable folder", {"/S", "Todos:F"}, 0777, 0755},
    {"sticky shared folder", {"/R", "Todos", "/NOPROPAGATE"}, 01777, 01755},
};

TEST_F(FileAclMode, DenyThenGrantGivesThePreviousModeBack) {
  for (const auto& restore : kRestores) {
    SCOPED_TRACE(restore.name);
    SetMode(restore.before);
    ChildOutcome denied = Run(kDenyEveryone);
    EXPECT_EQ(denied.exitCode, 0) << denied.standardError;
    EXPECT_EQ(Mode() & 0777, 0100u);
    ChildOutcome granted = Run(restore.grant);
    EXPECT_EQ(granted.exitCode, 0) << granted.standardError;
    EXPECT_EQ(Mode(), restore.after);
    EXPECT_FALSE(HasSavedMode());
  }
}

TEST_F(FileAclMode, DenyMakesListingFailUntilTheGrant) {
  if (geteuid() == 0) GTEST_SKIP() << "root passes every permission check";
  const std::string marker = folder_ + "/desktop.ini";
  std::ofstream(marker) << "[setup]";
  ASSERT_EQ(Run(kDenyEveryone).exitCode, 0);
  errno = 0;
  DIR* listing = opendir(folder_.c_str());
  EXPECT_EQ(listing, nullptr);
  EXPECT_EQ(errno, EACCES);
  if (listing) closedir(listing);
  // As behind a Windows deny entry, a file inside still opens by its name.
  EXPECT_EQ(std::ifstream(marker).get(), '[');
  ASSERT_EQ(Run({"/S", "Todos:F", "/NOPROPAGATE"}).exitCode, 0);
  listing = opendir(folder_.c_str());
  EXPECT_NE(listing, nullptr);
  if (listing) closedir(listing);
}

// A second lock (content folder, then the folder again) must not save the locked mode over
// the real one.
TEST_F(FileAclMode, SecondDenyKeepsTheFirstSavedMode) {
  SetMode(0750);
  ASSERT_EQ(Run(kDenyEveryone).exitCode, 0);
  ASSERT_EQ(Run({"/D", "Todos:RXWDOPU", "/NOPROPAGATE"}).exitCode, 0);
  ASSERT_EQ(Run({"/S", "Everyone:F", "/NOPROPAGATE"}).exitCode, 0);
  EXPECT_EQ(Mode(), 0750u);
}

TEST_F(FileAclMode, GrantWithoutASavedModeOpensALockedFolderToItsOwnerOnly) {
  SetMode(0);
  ASSERT_EQ(Run({"/S", "Todos:F", "/NOPROPAGATE"}).exitCode, 0);
  EXPECT_EQ(Mode(), 0700u);
}

TEST_F(FileAclMode, GrantLeavesAFolderThatWasNeverLockedAsItIs) {
  SetMode(0751);
  ASSERT_EQ(Run({"/S", "Todos:F", "/NOPROPAGATE"}).exitCode, 0);
  EXPECT_EQ(Mode(), 0751u);
}

// The saved mode comes with the folder, from wherever it was made: a forged one gives no
// more than an owner's ordinary folder has.
TEST_F(FileAclMode, ForgedSavedModeGivesNoMoreThanAPrivateFolder) {
  struct Forged {
    const char* saved;
    mode_t onDisk;  // the locked folder's mode as found
    mode_t after;
  } const forgeries[] = {
      {"7777", 0100, 0755},
      {"6777", 0100, 0755},
      {"2770", 0100, 0750},
      {"1733", 0100, 0711},
      // Bits the folder has of its own stay: the lock never touched them.
      {"0777", 01100, 01755},
  };
  for (const auto& forged : forgeries) {
    SCOPED_TRACE(forged.saved);
    SetMode(0700);
    ASSERT_EQ(setxattr(folder_.c_str(), kSavedModeName, forged.saved, std::strlen(forged.saved), 0),
              0);
    SetMode(forged.onDisk);
    ChildOutcome granted = Run({"/S", "Todos:F", "/NOPROPAGATE"});
    EXPECT_EQ(granted.exitCode, 0) << granted.standardError;
    EXPECT_EQ(Mode(), forged.after);
    EXPECT_FALSE(HasSavedMode());
  }
}

// A link at the folder's name is refused, whatever it leads to, and what it leads to stays
// exactly as it was: its mode and its saved mode.
TEST_F(FileAclMode, LinksAreRefusedAndWhatTheyLeadToStaysAsItIs) {
  const std::string witness = (temp_.path() / "Testemunha").string();
  const std::string link = (temp_.path() / "Atalho").string();
  ASSERT_TRUE(std::filesystem::create_directory(witness));
  std::filesystem::create_directory_symlink(witness, link);
  struct LinkCase {
    const char* name;
    std::vector<std::string> switches;
    mode_t witnessMode;
    const char* witnessSaved;  // nullptr: none
  } const cases[] = {
      {"deny", kDenyEveryone, 0750, nullptr},
      {"grant to a locked folder", {"/S", "Everyone:F"}, 0100, "755"},
      {"removal from a locked folder", {"/R", "Todos", "/NOPROPAGATE"}, 0100, "700"},
      {"administrators", {"/S", "Administradores:F", "/NOPROPAGATE"}, 0750, nullptr},
  };
  for (const auto& linkCase : cases) {
    SCOPED_TRACE(linkCase.name);
    ASSERT_EQ(chmod(witness.c_str(), 0700), 0);
    removexattr(witness.c_str(), kSavedModeName);
    if (linkCase.witnessSaved) {
      ASSERT_EQ(setxattr(witness.c_str(), kSavedModeName, linkCase.witnessSaved,
                         std::strlen(linkCase.witnessSaved), 0),
                0);
    }
    ASSERT_EQ(chmod(witness.c_str(), linkCase.witnessMode), 0);

    ChildOutcome outcome = Run(linkCase.switches, link);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.standardError.find("is a link"), std::string::npos) << outcome.standardError;

    struct stat info {};
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(witness.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, linkCase.witnessMode);
    ASSERT_EQ(chmod(witness.c_str(), 0700), 0);
    char saved[16] = {};
    ssize_t size = getxattr(witness.c_str(), kSavedModeName, saved, sizeof(saved));
    if (linkCase.witnessSaved) {
      EXPECT_EQ(std::string(saved, static_cast<size_t>(std::max<ssize_t>(size, 0))),
                linkCase.witnessSaved);
    } else {
      EXPECT_EQ(size, -1);
    }
  }
}

TEST_F(FileAclMode, AdministratorsAreAcceptedAndChangeNothing) {
  SetMode(0750);
  for (const char* grant : {"Administradores:F", "Administrators:F"}) {
    ChildOutcome outcome = Run({"/S", grant, "/NOPROPAGATE"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_EQ(Mode(), 0750u);
  }
}

TEST_F(FileAclMode, GroupNamesIgnoreCase) {
  ASSERT_EQ(Run({"/D", "EVERYONE:RXWDOPU", "/NOPROPAGATE"}).exitCode, 0);
  EXPECT_EQ(Mode() & 0777, 0100u);
  ASSERT_EQ(Run({"/S", "todos:F"}).exitCode, 0);
  EXPECT_NE(Mode() & 0777, 0u);
}

struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;  // after the folder
  bool missingFolder;
  int exitCode;
  const char* mentions;
};

const FailureCase kFailures[] = {
    {"unknown trustee", {"/D", "Convidados:RXWDOPU", "/NOPROPAGATE"}, false, 2, "Convidados"},
    {"missing folder", {"/D", "Everyone:RXWDOPU", "/NOPROPAGATE"}, true, 2, "Nada"},
    {"missing folder on grant", {"/S", "Todos:F"}, true, 2, "Nada"},
    {"unknown letter", {"/D", "Everyone:RXZ"}, false, 1, "Z"},
    {"unknown switch", {"/S", "Everyone:F", "/QUIET"}, false, 1, "/QUIET"},
};

TEST_F(FileAclMode, FailuresExitNonZeroWithOneLineAndChangeNothing) {
  SetMode(0755);
  std::string missing = (temp_.path() / "Nada").string();
  for (const auto& failure : kFailures) {
    SCOPED_TRACE(failure.name);
    ChildOutcome outcome = Run(failure.arguments, failure.missingFolder ? missing : folder_);
    EXPECT_EQ(outcome.exitCode, failure.exitCode);
    EXPECT_NE(outcome.standardError.find(failure.mentions), std::string::npos)
        << outcome.standardError;
    EXPECT_EQ(outcome.standardError.find('\n'), outcome.standardError.size() - 1);
    EXPECT_EQ(Mode(), 0755u);
    EXPECT_FALSE(HasSavedMode());
  }
}

TEST_F(FileAclMode, QuotedFolderFromABatchFileIsTheSameFolder) {
  SetMode(0750);
  ASSERT_EQ(Run(kDenyEveryone, "\"" + folder_ + "\"").exitCode, 0);
  EXPECT_EQ(Mode() & 0777, 0100u);
  ASSERT_EQ(Run({"/S", "Todos:RXWDOPU", "/NOPROPAGATE"}, "\"" + folder_ + "\"").exitCode, 0);
  EXPECT_EQ(Mode(), 0750u);
}

// The program names folders in Windows form, spelled as the user typed them.
TEST_F(FileAclMode, WindowsPathIsFoundThroughTheDriveMapping) {
  SetMode(0750);
  std::vector<std::string> drive{"COFRIX_DRIVE_C=" + temp_.path().string()};
  ChildOutcome denied =
      RunFileAcl({"\"C:\\FOTOS\"", "/D", "Todos:RXWDOPU", "/NOPROPAGATE"}, drive);
  EXPECT_EQ(denied.exitCode, 0) << denied.standardError;
  EXPECT_EQ(Mode(), 0100u);
  ChildOutcome granted = RunFileAcl({"C:\\Fotos", "/S", "Todos:F", "/NOPROPAGATE"}, drive);
  EXPECT_EQ(granted.exitCode, 0) << granted.standardError;
  EXPECT_EQ(Mode(), 0750u);
}

}  // namespace
}  // namespace cofrix::test
