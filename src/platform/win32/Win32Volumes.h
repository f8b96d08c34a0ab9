#pragma once
#include "platform/Volumes.h"

namespace cofrix::platform::win32 {

class Win32Volumes final : public Volumes {
 public:
  std::optional<VolumeInfo> Query(const std::wstring& root) override;
  uint32_t DriveType(const std::wstring& root) override;
  std::wstring ShortPathName(const std::wstring& longPath) override;
  std::wstring FullPathName(const std::wstring& path) override;
};

}  // namespace cofrix::platform::win32
