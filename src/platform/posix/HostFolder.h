#pragma once
// Reading host folders: the names they hold, and a name looked up without regard to case
// as Windows finds names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cofrix::platform::posix {

struct HostListing {
  int error = 0;  // errno of the failed open; 0 when the names were read
  std::vector<std::string> names;  // "." and ".." left out
};

HostListing ListHostFolder(const std::string& folder);

// The name among `names` that equals `name` without regard to case. Linux may hold several
// such spellings; the smallest in byte order is taken so that the choice is stable.
std::optional<std::string> MatchIgnoringCase(const std::vector<std::string>& names,
                                             std::wstring_view name);

// Host folder and name joined by one slash.
std::string JoinHostPath(const std::string& folder, const std::string& name);

}  // namespace cofrix::platform::posix
