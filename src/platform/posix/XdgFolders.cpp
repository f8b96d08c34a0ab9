#include "platform/posix/XdgFolders.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "platform/posix/HostFolder.h"

namespace cofrix::platform::posix {
namespace {

// The conventions ignore a value that is not an absolute path.
std::optional<std::string> AbsoluteVariable(const char* name) {
  const char* value = getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

// A value as user-dirs.dirs writes it: "$HOME/Name" or "/absolute", in double quotes,
// with backslash escapes. Nothing for any other form.
std::optional<std::string> ParseUserDirectory(std::string_view quoted) {
  if (quoted.size() < 2 || quoted.front() != '"') return std::nullopt;
  std::string value;
  size_t index = 1;
  for (; index < quoted.size() && quoted[index] != '"'; ++index) {
    if (quoted[index] == '\\' && index + 1 < quoted.size()) ++index;
    value.push_back(quoted[index]);
  }
  if (index >= quoted.size()) return std::nullopt;
  constexpr std::string_view kHome = "$HOME";
  if (value.compare(0, kHome.size(), kHome) == 0 &&
      (value.size() == kHome.size() || value[kHome.size()] == '/')) {
    return HomeFolder() + value.substr(kHome.size());
  }
  if (!value.empty() && value.front() == '/') return value;
  return std::nullopt;
}

}  // namespace

std::string HomeFolder() {
  if (auto home = AbsoluteVariable("HOME")) return *home;
  passwd* account = getpwuid(geteuid());
  return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "/";
}

std::string ConfigHome() {
  if (auto config = AbsoluteVariable("XDG_CONFIG_HOME")) return *config;
  return JoinHostPath(HomeFolder(), ".config");
}

std::string DataHome() {
  if (auto data = AbsoluteVariable("XDG_DATA_HOME")) return *data;
  return JoinHostPath(HomeFolder(), ".local/share");
}

std::string UserDirectory(std::string_view key, std::string_view defaultName) {
  std::string folder = JoinHostPath(HomeFolder(), std::string(defaultName));
  std::ifstream file(JoinHostPath(ConfigHome(), "user-dirs.dirs"));
  std::string prefix = "XDG_" + std::string(key) + "_DIR=";
  std::string line;
  // The file is read as a shell would source it: the last valid line wins.
  while (std::getline(file, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
    if (auto value = ParseUserDirectory(std::string_view(line).substr(start + prefix.size()))) {
      folder = *value;
    }
  }
  return folder;
}

}  // namespace cofrix::platform::posix
