#include "platform/posix/HeldFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/posix/UniqueFd.h"
#include "platform/posix/Win32Errors.h"

namespace cofrix::platform::posix {
namespace {

struct Held {
  std::string hostPath;
  int descriptor;
};

// One table for the process, as a hold on Windows is the system's and not one object's.
struct HeldTable {
  std::mutex mutex;
  std::vector<Held> folders;
};

HeldTable& Table() {
  static HeldTable table;
  return table;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

class PosixHeldFolder final : public HeldFolder {
 public:
  PosixHeldFolder(std::string hostPath, UniqueFd folder) : folder_(std::move(folder)) {
    HeldTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.folders.push_back({std::move(hostPath), folder_.get()});
  }
  ~PosixHeldFolder() override {
    HeldTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::erase_if(table.folders, [&](const Held& held) { return held.descriptor == folder_.get(); });
  }

 private:
  UniqueFd folder_;
};

std::string DescriptorPath(int descriptor) {
  return "/proc/self/fd/" + std::to_string(descriptor);
}

}  // namespace

FolderHold HoldHostFolder(const std::string& hostPath, const std::string& openPath) {
  // O_PATH with O_NOFOLLOW opens a link as itself, so what stands at the name is judged.
  UniqueFd folder(open(openPath.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!folder) {
    const int failure = errno;
    return {nullptr, failure == ENOENT ? error::kFileNotFound : Win32ErrorOf(failure)};
  }
  struct stat info;
  if (fstat(folder.get(), &info) != 0) return {nullptr, Win32ErrorOf(errno)};
  if (S_ISLNK(info.st_mode)) return {nullptr, error::kStoppedOnLink};
  if (!S_ISDIR(info.st_mode)) return {nullptr, error::kDirectory};
  return {std::make_unique<PosixHeldFolder>(WithoutTrailingSlashes(hostPath), std::move(folder)),
          error::kSuccess};
}

// The innermost held folder at (or only strictly above) the host path, and what is left of
// the path below it.
std::optional<std::pair<int, std::string>> InnermostHeld(const std::string& hostPath,
                                                         bool strictlyAbove) {
  HeldTable& table = Table();
  std::lock_guard lock(table.mutex);
  const Held* innermost = nullptr;
  for (const Held& held : table.folders) {
    const std::string& root = held.hostPath;
    const bool at = hostPath.size() == root.size() ||
                    (hostPath.size() == root.size() + 1 && hostPath.back() == '/');
    const bool inside = hostPath.starts_with(root) &&
                        (at || hostPath[root.size()] == '/' || root == "/");
    if (inside && !(strictlyAbove && at) &&
        (!innermost || root.size() > innermost->hostPath.size())) {
      innermost = &held;
    }
  }
  if (!innermost) return std::nullopt;
  std::string rest = hostPath.substr(innermost->hostPath.size());
  if (!rest.empty() && rest.front() != '/') rest.insert(rest.begin(), '/');
  return std::pair{innermost->descriptor, rest};
}

std::string RouteThroughHeld(const std::string& hostPath) {
  auto held = InnermostHeld(hostPath, false);
  if (!held) return hostPath;
  // The folder itself as "." inside it: the descriptor's own name is a link to it.
  const std::string rest = held->second.empty() || held->second == "/" ? "/." : held->second;
  return DescriptorPath(held->first) + rest;
}

std::string RouteThroughHeldForChild(const std::string& hostPath) {
  auto held = InnermostHeld(hostPath, true);
  if (!held) return hostPath;
  return "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(held->first) +
         held->second;
}

std::optional<int> HeldDescriptorAt(const std::string& hostPath) {
  const std::string path = WithoutTrailingSlashes(hostPath);
  HeldTable& table = Table();
  std::lock_guard lock(table.mutex);
  for (const Held& held : table.folders) {
    if (held.hostPath == path) return held.descriptor;
  }
  return std::nullopt;
}

void NoteHeldRenamed(int descriptor, const std::string& newHostPath) {
  HeldTable& table = Table();
  std::lock_guard lock(table.mutex);
  for (Held& held : table.folders) {
    if (held.descriptor != descriptor) continue;
    const std::string oldPath = held.hostPath;
    held.hostPath = WithoutTrailingSlashes(newHostPath);
    // Folders held inside it moved with it.
    for (Held& inner : table.folders) {
      if (inner.descriptor != descriptor && inner.hostPath.starts_with(oldPath + "/")) {
        inner.hostPath = held.hostPath + inner.hostPath.substr(oldPath.size());
      }
    }
    return;
  }
}

bool IsSameFolder(const std::string& hostPath, int descriptor) {
  struct stat atPath;
  struct stat held;
  return lstat(hostPath.c_str(), &atPath) == 0 && fstat(descriptor, &held) == 0 &&
         S_ISDIR(atPath.st_mode) && atPath.st_dev == held.st_dev && atPath.st_ino == held.st_ino;
}

}  // namespace cofrix::platform::posix
