#pragma once
// Explorer on Linux is the command in COFRIX_OPENER (default xdg-open), given the folder's
// host path.
#include "platform/Shell.h"

namespace cofrix::platform::posix {

class PosixShell final : public Shell {
 public:
  bool OpenInExplorer(const std::wstring& folder) override;
};

}  // namespace cofrix::platform::posix
