#pragma once
// Explorer, the help, web addresses and the update installer on Linux are the command in
// COFRIX_OPENER (default xdg-open), given the host path of the folder or file, or the
// address as it is.
#include "platform/Shell.h"

namespace cofrix::platform::posix {

class PosixShell final : public Shell {
 public:
  bool OpenInExplorer(const std::wstring& folder) override;
  bool OpenHelp(const std::wstring& helpFile) override;
  bool OpenWebAddress(const std::wstring& address) override;
  bool StartHeldProgram(HeldFile& program) override;
};

}  // namespace cofrix::platform::posix
