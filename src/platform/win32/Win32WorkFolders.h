#pragma once
// The work root on Windows: "Cofrix" in the common application data folder (ProgramData),
// owned by the administrators or the system and open to them alone. The installer makes it;
// the program makes it with the same access list when it is missing and checks it before
// every use, through a handle that does not follow a link and that keeps it from being
// renamed or removed while a work folder in it is held.
#include <string>

#include "platform/WorkFolders.h"

namespace cofrix::platform::win32 {

class Win32WorkFolders final : public WorkFolders {
 public:
  // root: the work root's full path; empty for "Cofrix" in the common application data
  // folder, looked up on each use.
  explicit Win32WorkFolders(FileSystem& files, std::wstring root = {})
      : files_(files), root_(std::move(root)) {}
  std::unique_ptr<PrivateFolder> CreateWorkFolder() override;

 private:
  FileSystem& files_;
  std::wstring root_;
};

}  // namespace cofrix::platform::win32
