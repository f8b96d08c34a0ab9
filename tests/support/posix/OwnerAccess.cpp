#include "support/posix/OwnerAccess.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace cofrix::test::posix {

namespace fs = std::filesystem;

int AsOwner(const std::vector<fs::path>& folders, const std::function<int()>& action,
            const Renamed& renamed) {
  if (action() == 0) return 0;
  if (errno != EACCES) return -1;
  std::vector<std::pair<fs::path, mode_t>> opened;
  for (const fs::path& folder : folders) {
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    if (chmod(folder.c_str(), info.st_mode | S_IRWXU) == 0) opened.emplace_back(folder, info.st_mode);
  }
  const int result = action();
  const int error = errno;
  for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
    const bool moved = result == 0 && !renamed.from.empty() && it->first == renamed.from;
    chmod((moved ? renamed.to : it->first).c_str(), it->second & 07777);
  }
  errno = error;
  return result;
}

void RemoveTree(const fs::path& path) {
  std::error_code ignored;
  const fs::file_status status = fs::symlink_status(path, ignored);
  if (!fs::exists(status)) return;
  if (fs::is_directory(status)) {
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::directory_iterator(path, ignored)) RemoveTree(entry.path());
  }
  fs::remove(path, ignored);
}

}  // namespace cofrix::test::posix
