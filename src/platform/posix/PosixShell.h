#pragma once
// Explorer and the shell's "open" on Linux are the command in COFRIX_OPENER (default
// xdg-open), given the folder's or document's host path.
#include "platform/Shell.h"

namespace cofrix::platform::posix {

class PosixShell final : public Shell {
 public:
  bool OpenInExplorer(const std::wstring& folder) override;
  bool OpenDocument(const std::wstring& path) override;
};

}  // namespace cofrix::platform::posix
