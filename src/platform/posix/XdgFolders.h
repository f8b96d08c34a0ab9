#pragma once
// The user's folders as the XDG base-directory and user-directory conventions name them.
#include <string>
#include <string_view>

namespace cofrix::platform::posix {

// HOME, else the home folder of the user's account.
std::string HomeFolder();

// XDG_CONFIG_HOME, else ~/.config.
std::string ConfigHome();

// XDG_DATA_HOME, else ~/.local/share.
std::string DataHome();

// A user directory by its key ("DESKTOP", "DOCUMENTS"): the XDG_<key>_DIR line of
// user-dirs.dirs in ConfigHome() when it has a valid one, else the default name in HOME.
std::string UserDirectory(std::string_view key, std::string_view defaultName);

}  // namespace cofrix::platform::posix
