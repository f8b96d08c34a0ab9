#include "fileacl/posix/ModeLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>

namespace cofrix::fileacl::posix {
namespace {

constexpr char kSavedModeName[] = "user.cofrix.mode";
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kSpecialBits = 07000;
constexpr mode_t kOwnerOnly = 0700;
constexpr mode_t kLockedBits = S_IXUSR;
// The saved mode travels with its folder (copies and archives keep extended attributes), so
// it may come from another PC or another person: outside input. Only what an owner gives an
// ordinary folder of their own is taken from it: reading and search for everyone, writing
// for the owner alone. Write access for the group or for others would open the folder to
// changes that nothing shows it ever allowed. The set-user-ID, set-group-ID and sticky bits
// are never taken from it: the lock does not change them, so the folder keeps its own.
constexpr mode_t kRestorableBits = 0755;

ModeResult Failed(const char* what, int error = errno) { return {error, what}; }

// A descriptor opened for its name only takes neither fchmod nor the f*xattr calls; its
// entry under /proc leads to the very folder it holds, never through a link at the name.
std::string Reach(const OpenedFolder& folder) {
  return "/proc/self/fd/" + std::to_string(folder.fd.get());
}

struct FolderMode {
  ModeResult result;
  mode_t mode = 0;
};

FolderMode ReadFolderMode(const OpenedFolder& folder) {
  struct stat info {};
  if (fstat(folder.fd.get(), &info) != 0) return {Failed("find"), 0};
  return {{}, info.st_mode & (kSpecialBits | kPermissionBits)};
}

bool IsLocked(mode_t mode) { return (mode & kPermissionBits & ~kLockedBits) == 0; }

struct SavedMode {
  ModeResult result;
  bool present = false;
  mode_t mode = kOwnerOnly;  // what to restore when present; owner-only if the value is bad
};

std::optional<mode_t> ParseMode(std::string_view text) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 8);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
      value > (kSpecialBits | kPermissionBits)) {
    return std::nullopt;
  }
  return static_cast<mode_t>(value);
}

SavedMode ReadSavedMode(const std::string& folder) {
  char buffer[16];
  ssize_t size = getxattr(folder.c_str(), kSavedModeName, buffer, sizeof(buffer));
  if (size < 0) {
    // Nothing saved, or a file system without extended attributes where nothing can be.
    if (errno == ENODATA || errno == ENOTSUP) return {};
    // Longer than any mode: a value we did not write; it is still ours to remove.
    if (errno == ERANGE) return {{}, true, kOwnerOnly};
    return {Failed("read the saved mode of"), false, kOwnerOnly};
  }
  auto mode = ParseMode(std::string_view(buffer, static_cast<size_t>(size)));
  return {{}, true, mode.value_or(kOwnerOnly)};
}

std::string OctalText(mode_t mode) {
  char buffer[16];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof(buffer), mode, 8).ptr);
}

}  // namespace

OpenedFolder OpenFolder(const std::string& path) {
  OpenedFolder folder;
  folder.fd.reset(open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.fd) {
    folder.result = Failed("find");
    return folder;
  }
  struct stat info {};
  if (fstat(folder.fd.get(), &info) != 0) {
    folder.result = Failed("find");
  } else if (S_ISLNK(info.st_mode)) {
    folder.isLink = true;
  } else if (!S_ISDIR(info.st_mode)) {
    folder.result = Failed("find", ENOTDIR);
  }
  if (folder.isLink || folder.result.error) folder.fd.reset();
  return folder;
}

ModeResult LockFolder(const OpenedFolder& folder) {
  FolderMode current = ReadFolderMode(folder);
  if (current.result.error) return current.result;
  // Locked already: the saved mode is the one from before the first lock and must stay.
  if (IsLocked(current.mode)) return {};
  const std::string reach = Reach(folder);
  // Writing the saved mode needs the owner's write access, which a read-only folder lacks;
  // owner-only access on the way to none opens it to nobody else.
  mode_t special = current.mode & kSpecialBits;
  if (chmod(reach.c_str(), special | kOwnerOnly) != 0) return Failed("lock");
  std::string saved = OctalText(current.mode);
  if (setxattr(reach.c_str(), kSavedModeName, saved.data(), saved.size(), 0) != 0) {
    ModeResult failed = Failed("save the mode of");
    chmod(reach.c_str(), current.mode);
    return failed;
  }
  if (chmod(reach.c_str(), special | kLockedBits) != 0) return Failed("lock");
  // Root lists any folder whatever its mode: a lock that cannot hold against the caller
  // would only leave the folder closed to its owner once the program gives up on it.
  if (access(reach.c_str(), R_OK) == 0) {
    UnlockFolder(folder);
    return Failed("lock", EPERM);
  }
  return {};
}

ModeResult UnlockFolder(const OpenedFolder& folder) {
  FolderMode current = ReadFolderMode(folder);
  if (current.result.error) return current.result;
  const std::string reach = Reach(folder);
  const mode_t special = current.mode & kSpecialBits;
  // Even its owner cannot read the saved mode of a folder without permissions. Owner-only
  // access first opens it no wider than it will end up.
  if (IsLocked(current.mode) && chmod(reach.c_str(), special | kOwnerOnly) != 0) {
    return Failed("unlock");
  }
  SavedMode saved = ReadSavedMode(reach);
  if (saved.result.error || !saved.present) return saved.result;
  // Removed before the mode goes back, which may take away our own write access.
  if (removexattr(reach.c_str(), kSavedModeName) != 0) return Failed("remove the saved mode of");
  if (chmod(reach.c_str(), special | (saved.mode & kRestorableBits)) != 0) {
    return Failed("restore the mode of");
  }
  return {};
}

}  // namespace cofrix::fileacl::posix
