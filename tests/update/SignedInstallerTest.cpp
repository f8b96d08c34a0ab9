// The installer and its signature fetched from a server on loopback; the installer is kept
// only when the signature verifies under the update key.
#include "update/SignedInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/FakeSystemInfo.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/WindowsPath.h"
#include "update/UpdateSettings.h"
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

  int16_t Fetch(const std::string& publicKey) {
    DL control({*http, platform::HostPlatform().files, system, registryAccess,
                platform::HostPlatform().clock, platform::HostPlatform().events});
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

TEST_F(SignedInstallerTest, AGoodSignatureKeepsTheInstaller) {
  server.Serve("/Cofrix-setup.exe", test::Ok(installer));
  server.Serve("/Cofrix-setup.exe.sig", test::Ok(signature));
  EXPECT_EQ(Fetch(test::vectors::kPublicKey), read_status::kComplete);
  std::ifstream file(destination, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), installer);
  EXPECT_EQ(FilesInTemp(), std::vector<std::string>{"Cofrix.exe"});
}

TEST_F(SignedInstallerTest, ABadSignatureDeletesTheInstaller) {
  server.Serve("/Cofrix-setup.exe", test::Ok(installer));
  server.Serve("/Cofrix-setup.exe.sig", test::Ok(signature));
  EXPECT_EQ(Fetch(test::vectors::kOtherPublicKey), read_status::kFailed);
  EXPECT_TRUE(FilesInTemp().empty());
  // An installer changed on the way no longer matches its signature.
  server.Serve("/Cofrix-setup.exe", test::Ok(installer + "virus"));
  EXPECT_EQ(Fetch(test::vectors::kPublicKey), read_status::kFailed);
  EXPECT_TRUE(FilesInTemp().empty());
  // Without any key, even a right signature verifies nothing.
  server.Serve("/Cofrix-setup.exe", test::Ok(installer));
  EXPECT_EQ(Fetch(""), read_status::kFailed);
  EXPECT_TRUE(FilesInTemp().empty());
}

TEST_F(SignedInstallerTest, NoSignatureMeansNoInstallerDownload) {
  server.Serve("/Cofrix-setup.exe", test::Ok(installer));
  EXPECT_EQ(Fetch(test::vectors::kPublicKey), read_status::kFailed);
  EXPECT_TRUE(FilesInTemp().empty());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(server.Requests()[0].find("GET /Cofrix-setup.exe.sig "), std::string::npos);
}

TEST_F(SignedInstallerTest, TheEnvironmentNamesTheKeyFileAndTheServer) {
  const fs::path keyFile = temp.path() / "update-key.pem";
  std::ofstream(keyFile, std::ios::binary) << test::vectors::kPublicKey;
  system.environment[L"COFRIX_UPDATE_KEY"] = test::WideName(keyFile);
  system.environment[L"COFRIX_UPDATE_SERVER"] = L"http://127.0.0.1:8080";
  EXPECT_EQ(UpdatePublicKey(system), test::vectors::kPublicKey);
  EXPECT_EQ(UpdateServer(system), L"http://127.0.0.1:8080");
  system.environment[L"COFRIX_UPDATE_KEY"] = test::WideName(temp.path() / "missing.pem");
  EXPECT_EQ(UpdatePublicKey(system), "");
}

}  // namespace
}  // namespace cofrix::update
