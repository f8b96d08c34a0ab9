#include "platform/posix/PosixWorkFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/PathMapping.h"
#include "platform/posix/PosixFileSystem.h"
#include "support/TempFolder.h"
#include "support/posix/ProcessStateScopes.h"

namespace cofrix::platform::posix {
namespace {

namespace fs = std::filesystem;
using test::posix::EnvironmentScope;

// On Linux the work root keeps other users out: the runtime folder when it is the user's
// alone, else a folder of a random name and mode 0700 in TMPDIR or /tmp, never a name that
// another user could take first.
class WorkFoldersTest : public ::testing::Test {
 protected:
  // The host folder of a new work folder, checked to be private and of a random name.
  fs::path MadeIn(const fs::path& parent) {
    std::unique_ptr<PrivateFolder> folder = work_.CreateWorkFolder();
    EXPECT_NE(folder, nullptr);
    if (!folder) return {};
    const fs::path made = ToHostPath(folder->path()).value_or("");
    struct stat info {};
    EXPECT_EQ(lstat(made.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_EQ(made.parent_path(), parent);
    EXPECT_TRUE(made.filename().string().starts_with("Cofrix-")) << made;
    return made;
  }

  fs::path Folder(const std::string& name, fs::perms permissions) {
    fs::create_directory(temp_.path() / name);
    fs::permissions(temp_.path() / name, permissions);
    return temp_.path() / name;
  }

  test::TempFolder temp_;
  EnvironmentScope driveC_{"COFRIX_DRIVE_C", temp_.path().string()};
  EnvironmentScope tmpDir_{"TMPDIR", (temp_.path() / "tmp").string()};
  PosixFileSystem files_;
  PosixWorkFolders work_{files_};
};

TEST_F(WorkFoldersTest, AFolderOfItsOwnInTheRuntimeFolderWhenThatIsPrivate) {
  const fs::path runtime = Folder("runtime", fs::perms::owner_all);
  EnvironmentScope variable("XDG_RUNTIME_DIR", runtime.string());
  const fs::path first = MadeIn(runtime);
  const fs::path second = MadeIn(runtime);
  EXPECT_NE(first, second);
}

TEST_F(WorkFoldersTest, ARuntimeFolderThatIsNotPrivateIsPassedOver) {
  const fs::path tmp = Folder("tmp", fs::perms::all);
  const fs::path open = Folder("open", fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
  const fs::path target = Folder("target", fs::perms::owner_all);
  fs::create_directory_symlink(target, temp_.path() / "link");
  std::vector<std::string> runtimes = {open.string(), (temp_.path() / "link").string(),
                                       (temp_.path() / "missing").string(), "runtime", ""};
  // Another user's folder can be made only by root.
  if (geteuid() == 0) {
    const fs::path others = Folder("others", fs::perms::owner_all);
    ASSERT_EQ(chown(others.c_str(), 65534, 65534), 0);
    runtimes.push_back(others.string());
  }
  for (const std::string& runtime : runtimes) {
    SCOPED_TRACE(runtime);
    EnvironmentScope variable("XDG_RUNTIME_DIR", runtime);
    MadeIn(tmp);
  }
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(WorkFoldersTest, WithoutTmpdirTheFolderIsMadeInTmp) {
  EnvironmentScope variable("XDG_RUNTIME_DIR", std::nullopt);
  EnvironmentScope noTmpDir("TMPDIR", std::nullopt);
  const fs::path made = MadeIn("/tmp");
  fs::remove(made);
}

}  // namespace
}  // namespace cofrix::platform::posix
