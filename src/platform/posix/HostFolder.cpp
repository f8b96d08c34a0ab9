#include "platform/posix/HostFolder.h"

#include <dirent.h>

#include <cerrno>
#include <memory>

#include "platform/Text.h"

namespace cofrix::platform::posix {
namespace {

struct FolderCloser {
  void operator()(DIR* folder) const { closedir(folder); }
};

}  // namespace

HostListing ListHostFolder(const std::string& folder) {
  HostListing listing;
  std::unique_ptr<DIR, FolderCloser> stream(opendir(folder.c_str()));
  if (!stream) {
    listing.error = errno;
    return listing;
  }
  while (dirent* entry = readdir(stream.get())) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing.names.emplace_back(name);
  }
  return listing;
}

std::optional<std::string> MatchIgnoringCase(const std::vector<std::string>& names,
                                             std::wstring_view name) {
  std::wstring wanted = ToUpper(name);
  std::optional<std::string> found;
  for (const std::string& candidate : names) {
    if (found && candidate >= *found) continue;
    if (ToUpper(Utf8ToWide(candidate)) == wanted) found = candidate;
  }
  return found;
}

std::string JoinHostPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace cofrix::platform::posix
