// The Windows program runs with administrator rights while its environment is the user's to
// set (HKCU\Environment): the environment never names its update server or signing key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Platform.h"
#include "support/TempFolder.h"
#include "support/win32/ProcessStateScopes.h"
#include "update/SignatureVectors.h"
#include "update/UpdateSettings.h"

namespace cofrix::update {
namespace {

TEST(ProgramUpdateSettings, TheEnvironmentCannotNameTheServerOrTheKey) {
  test::TempFolder keys;
  const std::filesystem::path keyFile = keys.path() / L"update-key.pem";
  std::ofstream(keyFile, std::ios::binary) << test::vectors::kOtherPublicKey;
  test::win32::EnvironmentScope server(L"COFRIX_UPDATE_SERVER", L"http://127.0.0.1:8080");
  test::win32::EnvironmentScope key(L"COFRIX_UPDATE_KEY", keyFile.wstring());

  const UpdateSettings settings = ProgramUpdateSettings(platform::HostPlatform().system);

  EXPECT_EQ(settings.server, CompiledUpdateSettings().server);
  EXPECT_EQ(settings.publicKeyPem, CompiledUpdateSettings().publicKeyPem);
  EXPECT_NE(settings.server, L"http://127.0.0.1:8080");
  EXPECT_NE(settings.publicKeyPem, test::vectors::kOtherPublicKey);
}

}  // namespace
}  // namespace cofrix::update
