#include "platform/posix/DosAttributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/FileSystem.h"

namespace cofrix::platform::posix {
namespace {

constexpr char kAttributeName[] = "user.DOSATTRIB";
constexpr uint32_t kStored = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;

// The value starts with the text "0x" and hex digits; Samba may add a binary record after a
// NUL, which is not needed here.
uint32_t StoredAttributes(const std::string& hostPath) {
  char value[64] = {};
  ssize_t size = getxattr(hostPath.c_str(), kAttributeName, value, sizeof value - 1);
  if (size < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return 0;
  return static_cast<uint32_t>(std::strtoul(value + 2, nullptr, 16)) & kStored;
}

}  // namespace

std::optional<uint32_t> ReadAttributes(const std::string& hostPath) {
  struct stat own;
  if (lstat(hostPath.c_str(), &own) != 0) return std::nullopt;
  // A link reads as Windows reads a symbolic link: a reparse point, and a folder when it
  // leads to one (a link whose target is missing still exists). Linux keeps no attributes
  // of a link of its own, so the stored ones are its target's.
  const bool link = S_ISLNK(own.st_mode);
  struct stat info = own;
  if (link && stat(hostPath.c_str(), &info) != 0) info = own;
  uint32_t attributes = StoredAttributes(hostPath);
  if (S_ISDIR(info.st_mode)) attributes |= attr::kDirectory;
  if (link) attributes |= attr::kReparsePoint;
  return attributes == 0 ? attr::kNormal : attributes;
}

bool WriteAttributes(const std::string& hostPath, uint32_t attributes) {
  // Linux keeps no user attributes on a link, and what it leads to was chosen by whoever
  // made it: a link is refused, and the calls below act on the entry itself, never on what
  // a link put at the name meanwhile leads to.
  struct stat info;
  if (lstat(hostPath.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return false;
  attributes &= kStored;
  if (attributes == 0) {
    // Nothing stored is the same as nothing set, also where the file system keeps none.
    return lremovexattr(hostPath.c_str(), kAttributeName) == 0 || errno == ENODATA ||
           errno == ENOTSUP;
  }
  char value[16];
  int length = std::snprintf(value, sizeof value, "0x%x", attributes);
  return lsetxattr(hostPath.c_str(), kAttributeName, value, static_cast<size_t>(length), 0) == 0;
}

}  // namespace cofrix::platform::posix
