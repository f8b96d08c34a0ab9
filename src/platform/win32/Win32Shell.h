#pragma once
#include "platform/Shell.h"

namespace cofrix::platform::win32 {

class Win32Shell final : public Shell {
 public:
  bool OpenInExplorer(const std::wstring& folder) override;
  bool OpenHelp(const std::wstring& helpFile) override;
  bool OpenWebAddress(const std::wstring& address) override;
  bool StartHeldProgram(HeldFile& program) override;
};

}  // namespace cofrix::platform::win32
