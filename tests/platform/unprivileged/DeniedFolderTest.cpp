#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/PosixFileSystem.h"
#include "support/TempFolder.h"
#include "support/posix/ProcessStateScopes.h"

namespace cofrix::platform::posix {
namespace {

namespace fs = std::filesystem;

// A folder with its owner's search bit alone, as fileacl leaves a locked one. Root passes
// every permission check, so these cases mean something only for an ordinary user.
class DeniedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() == 0) GTEST_SKIP() << "root is never denied; run as an ordinary user";
    fs::create_directory(temp_.path() / "Fotos");
    std::ofstream(temp_.path() / "Fotos" / "a.jpg") << "x";
    std::ofstream(temp_.path() / "Fotos" / "desktop.ini") << "[setup]";
    ASSERT_EQ(chmod((temp_.path() / "Fotos").c_str(), S_IXUSR), 0);
  }

  test::TempFolder temp_;
  test::posix::EnvironmentScope driveC_{"COFRIX_DRIVE_C", temp_.path().string()};
  PosixFileSystem files_;
};

TEST_F(DeniedFolderTest, TheFolderExistsButCannotBeSearched) {
  EXPECT_TRUE(files_.Exists(L"C:\\Fotos"));
  EXPECT_TRUE(files_.Exists(L"C:\\fotos"));
  Listing listing = files_.Find(L"C:\\Fotos\\Desktop.ini");
  EXPECT_EQ(listing.error, error::kAccessDenied);
  EXPECT_TRUE(listing.entries.empty());
  EXPECT_EQ(files_.Find(L"C:\\Fotos\\*").error, error::kAccessDenied);
}

// The folder cannot be searched without regard to case, yet the marker is read there in the
// spelling the program reads it in.
TEST_F(DeniedFolderTest, AFileInsideOpensByItsName) {
  EXPECT_EQ(files_.ReadAll(L"C:\\Fotos\\a.jpg"), "x");
  EXPECT_EQ(files_.ReadAll(L"C:\\Fotos\\Desktop.ini"), "[setup]");
}

TEST_F(DeniedFolderTest, NothingCanBeAddedOrMoved) {
  EXPECT_FALSE(files_.WriteAll(L"C:\\Fotos\\novo.txt", "x"));
  EXPECT_EQ(files_.CreateFolder(L"C:\\Fotos\\Fotos\u00A0"), error::kAccessDenied);
  EXPECT_EQ(files_.Move(L"C:\\Fotos\\a.jpg", L"C:\\a.jpg"), error::kAccessDenied);
  EXPECT_FALSE(files_.SetAttributes(L"C:\\Fotos", attr::kNormal));
}

}  // namespace
}  // namespace cofrix::platform::posix
