#pragma once
// Where the program keeps the files it makes for itself (the access batch, the update's
// answer and its download): a work root that only the program's own rights can write, never
// the user's TEMP, which every program of the user can redirect.
//   Windows: a folder under the common application data folder ("C:\ProgramData\Cofrix"),
//            owned by the administrators or the system and open to them alone; the installer
//            makes it, the program makes it with the same access list when it is missing.
//   Linux:   $XDG_RUNTIME_DIR when it is an absolute folder of the user's own with mode 0700,
//            else TMPDIR or /tmp, in which only folders of random names are made.
#include <memory>

#include "platform/FileSystem.h"

namespace cofrix::platform {

class WorkFolders {
 public:
  virtual ~WorkFolders() = default;
  // A new private folder (as FileSystem::CreatePrivateFolder makes one) in the work root,
  // which is checked on every call, without following a link, and made first when it is
  // missing. Null when the root is not fit (it is then not used) or the folder cannot be
  // made. While the folder is held, neither it nor the root can be renamed or removed.
  virtual std::unique_ptr<PrivateFolder> CreateWorkFolder() = 0;
};

}  // namespace cofrix::platform
