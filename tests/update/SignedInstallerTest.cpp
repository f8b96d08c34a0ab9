// The installer and its signature fetched from a server on loopback; the installer is kept
// only when the signature verifies under the update key.
#include "update/SignedInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/FakeSystemInfo.h"
#include "support/HeldFiles.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/WindowsPath.h"
#include "support/LoopbackServer.h"
#include "update/SignatureVectors.h"

namespace cofrix::update {
namespace {

namespace fs = std::filesystem;

class NoProgress : public ProgressValue {
 public:
  void SetValue(int) override {}
};

class SignedInstallerTest : public testing::Test {
 protected:
  SignedInstallerTest()
      : registryAccess(testRegistry.registry(), platform::HostPlatform().files) {
    system.environment[L"TEMP"] = test::WindowsPathOf(temp.path());
  }

  SignedDownload Fetch(const std::string& publicKey) {
    DL control({*http, platform::HostPlatform().files, system, registryAccess,
                platform::HostPlatform().clock, platform::HostPlatform().events,
                platform::HostPlatform().work});
    NoProgress progress;
    return DownloadSignedInstaller(control, platform::HostPlatform().files,
                                   server.Url("/Cofrix-setup.exe"),
                                   test::WindowsPathOf(destination), progress, publicKey, 30);
  }

  std::vector<std::string> FilesInTemp() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  test::TempFolder temp;
  fs::path destination = temp.path() / "Cofrix.exe";
  test::TestRegistry testRegistry;
  system::clsRegistryAccess registryAccess;
  test::FakeSystemInfo system;
  std::unique_ptr<platform::HttpDownloads> http = platform::CreateHttpDownloads();
  test::LoopbackServer server;
  const std::string installer = test::vectors::kSigned;
  const std::string signature = test::vectors::FromHex(test::vectors::kSignatures[0]);
};

// What verified is what stays: the installer comes back held, so no other program can
// change it before it is started.
TEST_F(SignedInstallerTest, AGoodSignatureKeepsTheInstallerHeld) {
  server.Serve("/Cofrix-setup.exe", test::Ok(installer));
  server.Serve("/Cofrix-setup.exe.sig", test::Ok(signature));
  SignedDownload download = Fetch(test::vectors::kPublicKey);
  EXPECT_EQ(download.status, read_status::kComplete);
  ASSERT_NE(download.installer, nullptr);
  EXPECT_EQ(download.installer->ReadAll(), installer);
  EXPECT_FALSE(test::OthersCanChange(destination));
  EXPECT_EQ(platform::HostPlatform().files.ReadAll(test::WindowsPathOf(destination)), installer);
  EXPECT_EQ(FilesInTemp(), std::vector<std::string>{"Cofrix.exe"});
  download.installer.reset();
  EXPECT_TRUE(test::OthersCanChange(destination));
}

TEST_F(SignedInstallerTest, ABadSignatureDeletesTheInstaller) {
  server.Serve("/Cofrix-setup.exe", test::Ok(installer));
  server.Serve("/Cofrix-setup.exe.sig", test::Ok(signature));
  EXPECT_EQ(Fetch(test::vectors::kOtherPublicKey).status, read_status::kFailed);
  EXPECT_TRUE(FilesInTemp().empty());
  // An installer changed on the way no longer matches its signature.
  server.Serve("/Cofrix-setup.exe", test::Ok(installer + "virus"));
  EXPECT_EQ(Fetch(test::vectors::kPublicKey).status, read_status::kFailed);
  EXPECT_TRUE(FilesInTemp().empty());
  // Without any key, even a right signature verifies nothing.
  server.Serve("/Cofrix-setup.exe", test::Ok(installer));
  EXPECT_EQ(Fetch("").status, read_status::kFailed);
  EXPECT_TRUE(FilesInTemp().empty());
  // A whole body of unannounced size is not complete, and nothing unverified stays.
  server.Serve("/Cofrix-setup.exe", test::Unsized(installer));
  EXPECT_EQ(Fetch(test::vectors::kPublicKey).status, read_status::kFailed);
  EXPECT_TRUE(FilesInTemp().empty());
}

TEST_F(SignedInstallerTest, NoSignatureMeansNoInstallerDownload) {
  server.Serve("/Cofrix-setup.exe", test::Ok(installer));
  EXPECT_EQ(Fetch(test::vectors::kPublicKey).status, read_status::kFailed);
  EXPECT_TRUE(FilesInTemp().empty());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(server.Requests()[0].find("GET /Cofrix-setup.exe.sig "), std::string::npos);
}

}  // namespace
}  // namespace cofrix::update
