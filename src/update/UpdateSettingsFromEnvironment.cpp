// Apart from UpdateSettings.cpp so that a program which never reads these variables links
// none of their names: the Windows program's file must not hold them (a test reads it).
#include "platform/Signature.h"
#include "update/UpdateSettings.h"

namespace cofrix::update {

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

}  // namespace cofrix::update
