#include "update/UpdateSettings.h"

#include "platform/Signature.h"
#include "update/CompiledUpdateSettings.h"

namespace cofrix::update {

std::wstring UpdateServer(platform::SystemInfo& system) {
  const std::wstring server = system.Environment(L"COFRIX_UPDATE_SERVER");
  return server.empty() ? compiled::kUpdateServer : server;
}

std::wstring MakerSite() { return compiled::kMakerSite; }

std::string UpdatePublicKey(platform::SystemInfo& system) {
  const std::wstring keyFile = system.Environment(L"COFRIX_UPDATE_KEY");
  if (keyFile.empty()) return compiled::kUpdatePublicKey;
  return platform::ReadKeyFile(keyFile).value_or(std::string());
}

}  // namespace cofrix::update
