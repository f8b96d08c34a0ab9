#pragma once
// Where the update check asks and which key an installer must be signed with.
#include <string>

#include "platform/SystemInfo.h"

namespace cofrix::update {

struct UpdateSettings {
  // Scheme and host of the update server.
  std::wstring server;
  // PEM text of the public key installers must be signed with; empty: nothing verifies.
  std::string publicKeyPem;
};

// The build's own settings.
UpdateSettings CompiledUpdateSettings();

// The build's settings with COFRIX_UPDATE_SERVER and COFRIX_UPDATE_KEY (a key file) in their
// place where set; a key file that cannot be read leaves no key, so nothing verifies.
UpdateSettings UpdateSettingsFromEnvironment(platform::SystemInfo& system);

// The settings the program goes by. Which of the two above is the build's choice, made by
// the file of program-settings/ it links: the Linux program takes the environment's, part
// of its outside interface; the Windows program never lets its environment name them.
UpdateSettings ProgramUpdateSettings(platform::SystemInfo& system);

// The maker's web site, scheme and host, as the build set it.
std::wstring MakerSite();

}  // namespace cofrix::update
