#include "update/UpdateSettings.h"

#include "platform/Signature.h"
#include "update/CompiledUpdateSettings.h"

namespace cofrix::update {

UpdateSettings CompiledUpdateSettings() {
  return {compiled::kUpdateServer, compiled::kUpdatePublicKey};
}

UpdateSettings UpdateSettingsFromEnvironment(platform::SystemInfo& system) {
  UpdateSettings settings = CompiledUpdateSettings();
  const std::wstring server = system.Environment(L"COFRIX_UPDATE_SERVER");
  if (!server.empty()) settings.server = server;
  const std::wstring keyFile = system.Environment(L"COFRIX_UPDATE_KEY");
  if (!keyFile.empty()) {
    settings.publicKeyPem = platform::ReadKeyFile(keyFile).value_or(std::string());
  }
  return settings;
}

std::wstring MakerSite() { return compiled::kMakerSite; }

}  // namespace cofrix::update
