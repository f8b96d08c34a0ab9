#pragma once
// Volume facts for drive roots: the host file system that holds the folder a drive stands for.
#include "platform/Volumes.h"

namespace cofrix::platform::posix {

class PosixVolumes final : public Volumes {
 public:
  std::optional<VolumeInfo> Query(const std::wstring& root) override;
  uint32_t DriveType(const std::wstring& root) override;
  std::wstring ShortPathName(const std::wstring& longPath) override;
  std::wstring FullPathName(const std::wstring& path) override;
};

}  // namespace cofrix::platform::posix
