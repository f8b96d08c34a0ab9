#pragma once
// The work root on Linux. The program runs as the user there, so the folders only have to
// keep other users out: $XDG_RUNTIME_DIR, which the system makes for the user alone, when it
// is fit; else TMPDIR or /tmp, shared with every user, where only a folder of a random name
// and mode 0700 is made (mkdtemp), never one of a fixed name.
#include "platform/WorkFolders.h"

namespace cofrix::platform::posix {

class PosixWorkFolders final : public WorkFolders {
 public:
  explicit PosixWorkFolders(FileSystem& files) : files_(files) {}
  std::unique_ptr<PrivateFolder> CreateWorkFolder() override;

 private:
  FileSystem& files_;
};

}  // namespace cofrix::platform::posix
