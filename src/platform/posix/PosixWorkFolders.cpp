#include "platform/posix/PosixWorkFolders.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/posix/PathMapping.h"

namespace cofrix::platform::posix {
namespace {

// The runtime folder XDG_RUNTIME_DIR names is fit when it is absolute, the user's
// own and open to the user alone. The entry itself is looked at: a link is not fit.
bool IsPrivateFolder(const char* path) {
  struct stat info;
  return path != nullptr && path[0] == '/' && lstat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == geteuid() && (info.st_mode & 07777) == 0700;
}

std::string WorkRoot() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (IsPrivateFolder(runtime)) return runtime;
  const char* temporary = getenv("TMPDIR");
  if (temporary != nullptr && temporary[0] == '/') return temporary;
  return "/tmp";
}

}  // namespace

std::unique_ptr<PrivateFolder> PosixWorkFolders::CreateWorkFolder() {
  const std::wstring root = ToWindowsPath(WorkRoot());
  if (root.empty()) return nullptr;
  return files_.CreatePrivateFolder(root);
}

}  // namespace cofrix::platform::posix
