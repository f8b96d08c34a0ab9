#include "common/SharedRoutines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Text.h"
#include "app/FakePorts.h"
#include "support/FakeClock.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"

namespace cofrix::common {
namespace {

class SharedRoutinesOnDisk : public ::testing::Test {
 protected:
  SharedRoutinesOnDisk() : root_(test::WindowsPathOf(temp_.path())) {
    std::filesystem::create_directory(temp_.path() / "Pasta");
    std::ofstream(temp_.path() / "arquivo.txt") << "x";
  }

  platform::FileSystem& files_ = platform::HostPlatform().files;
  test::TempFolder temp_;
  std::wstring root_;
};

TEST_F(SharedRoutinesOnDisk, PathExistsForFilesAndFoldersOnly) {
  EXPECT_TRUE(PathExists(files_, root_ + L"\\Pasta"));
  EXPECT_TRUE(PathExists(files_, root_ + L"\\arquivo.txt"));
  EXPECT_FALSE(PathExists(files_, root_ + L"\\Outra"));
  EXPECT_FALSE(PathExists(files_, root_ + L"\\Outra\\arquivo.txt"));
  EXPECT_FALSE(PathExists(files_, L""));
}

TEST_F(SharedRoutinesOnDisk, RenamePathReportsWhetherTheNewNameExists) {
  EXPECT_TRUE(RenamePath(files_, root_ + L"\\Pasta", root_ + L"\\Fotos Ação"));
  EXPECT_TRUE(std::filesystem::is_directory(temp_.path() / u8"Fotos Ação"));
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "Pasta"));

  // A rename onto an existing entry fails and leaves both where they were.
  EXPECT_FALSE(RenamePath(files_, root_ + L"\\arquivo.txt", root_ + L"\\Fotos Ação"));
  EXPECT_TRUE(std::filesystem::is_regular_file(temp_.path() / "arquivo.txt"));
  EXPECT_FALSE(RenamePath(files_, root_ + L"\\Sumiu", root_ + L"\\Novo"));
}

TEST_F(SharedRoutinesOnDisk, ListableFoldersAreNotDenied) {
  EXPECT_FALSE(IsAccessDenied(files_, root_ + L"\\Pasta"));
  std::ofstream(temp_.path() / "Pasta" / "desktop.ini") << "[.ShellClassInfo]";
  EXPECT_FALSE(IsAccessDenied(files_, root_ + L"\\Pasta"));
  EXPECT_FALSE(IsAccessDenied(files_, root_ + L"\\Inexistente"));
  EXPECT_FALSE(IsAccessDenied(files_, root_ + L"\\Inexistente\\Dentro"));
}

// Errors a real volume gives only in situations a test cannot set up (a drive that is not
// ready, a name the file system refuses).
TEST(IsAccessDenied, EveryErrorButNotFoundMeansDenied) {
  const std::pair<uint32_t, bool> cases[] = {
      {platform::error::kSuccess, false},       {platform::error::kFileNotFound, false},
      {platform::error::kPathNotFound, false},  {platform::error::kAccessDenied, true},
      {platform::error::kNotReady, true},       {platform::error::kInvalidName, true},
      {platform::error::kSharingViolation, true},
  };
  for (auto [error, denied] : cases) {
    SCOPED_TRACE(error);
    test::appfakes::DenyingFileSystem files(platform::HostPlatform().files);
    files.deniedFolder = L"D:\\Dados";
    files.deniedError = error;
    EXPECT_EQ(IsAccessDenied(files, L"D:\\Dados"), denied);
    EXPECT_EQ(files.patterns, std::vector<std::wstring>{L"D:\\Dados\\Desktop.ini"});
  }
}

TEST(GetVolumeSerial, ReadsTheSerialAsASignedNumber) {
  test::appfakes::FixedVolumes volumes;
  volumes.info = platform::VolumeInfo{0xF00DBEEF, 0};
  EXPECT_EQ(GetVolumeSerial(volumes, L"C:\\"), -267534609);
  volumes.info = platform::VolumeInfo{0x1234ABCD, 0};
  EXPECT_EQ(GetVolumeSerial(volumes, L"C:\\"), 0x1234ABCD);
  volumes.info = std::nullopt;
  EXPECT_EQ(GetVolumeSerial(volumes, L"Q:\\"), 0);
  EXPECT_EQ(volumes.queried, (std::vector<std::wstring>{L"C:\\", L"C:\\", L"Q:\\"}));
}

TEST(WaitWithEvents, ProcessesEventsUntilTheTimeHasPassed) {
  const std::tuple<float, int> cases[] = {{1000, 8}, {300, 3}, {125, 1}, {0, 0}};
  for (auto [milliseconds, passes] : cases) {
    SCOPED_TRACE(milliseconds);
    test::FakeClock clock(86399.9, 0.125);  // an eighth of a second per pass
    WaitWithEvents(clock, clock, milliseconds);
    EXPECT_EQ(clock.passes, passes);
  }
}

TEST(LastPathComponent, TakesWhatFollowsTheLastBackslash) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"D:\\Docs\\Fotos.{00021401-0000-0000-C000-000000000045}",
       L"Fotos.{00021401-0000-0000-C000-000000000045}"},
      {L"C:\\Dados", L"Dados"},
      {L"C:\\Dados\\", L""},
      {L"C:\\", L""},
      {L"Dados", L""},
      {L"", L""},
  };
  for (const auto& [path, last] : cases) {
    SCOPED_TRACE(platform::WideToUtf8(path));
    EXPECT_EQ(LastPathComponent(path), last);
  }
}

}  // namespace
}  // namespace cofrix::common
