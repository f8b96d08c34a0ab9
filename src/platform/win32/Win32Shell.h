#pragma once
#include "platform/Shell.h"

namespace cofrix::platform::win32 {

class Win32Shell final : public Shell {
 public:
  bool OpenInExplorer(const std::wstring& folder) override;
  bool OpenDocument(const std::wstring& path) override;
  bool OpenDocumentHidden(const std::wstring& path) override;
};

}  // namespace cofrix::platform::win32
