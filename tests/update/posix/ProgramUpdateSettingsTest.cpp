// The Linux program's update settings are part of its outside interface: the environment
// names the server and the file of the signing key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/FakeSystemInfo.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "update/SignatureVectors.h"
#include "update/UpdateSettings.h"

namespace cofrix::update {
namespace {

TEST(ProgramUpdateSettings, TheEnvironmentNamesTheKeyFileAndTheServer) {
  test::TempFolder temp;
  const std::filesystem::path keyFile = temp.path() / "update-key.pem";
  std::ofstream(keyFile, std::ios::binary) << test::vectors::kPublicKey;
  test::FakeSystemInfo system;
  EXPECT_EQ(ProgramUpdateSettings(system).server, CompiledUpdateSettings().server);

  system.environment[L"COFRIX_UPDATE_KEY"] = test::WideName(keyFile);
  system.environment[L"COFRIX_UPDATE_SERVER"] = L"http://127.0.0.1:8080";
  EXPECT_EQ(ProgramUpdateSettings(system).publicKeyPem, test::vectors::kPublicKey);
  EXPECT_EQ(ProgramUpdateSettings(system).server, L"http://127.0.0.1:8080");
  // A key file that cannot be read leaves no key: nothing verifies.
  system.environment[L"COFRIX_UPDATE_KEY"] = test::WideName(temp.path() / "missing.pem");
  EXPECT_EQ(ProgramUpdateSettings(system).publicKeyPem, "");
}

}  // namespace
}  // namespace cofrix::update
