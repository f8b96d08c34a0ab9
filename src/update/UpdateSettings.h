#pragma once
// Where the update check asks and which key an installer must be signed with: the build's
// settings unless the environment names others.
#include <string>

#include "platform/SystemInfo.h"

namespace cofrix::update {

// COFRIX_UPDATE_SERVER when set, else the compiled server.
std::wstring UpdateServer(platform::SystemInfo& system);

// The maker's web site, scheme and host, as the build set it.
std::wstring MakerSite();

// The PEM text of the file named by COFRIX_UPDATE_KEY when set (empty when that file cannot
// be read, so nothing verifies), else the compiled key.
std::string UpdatePublicKey(platform::SystemInfo& system);

}  // namespace cofrix::update
