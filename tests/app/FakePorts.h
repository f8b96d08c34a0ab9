#pragma once
// Parts of the port a test sets up where the real system cannot give the case: a volume
// serial it chooses, and a folder that refuses listing even to root.
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Volumes.h"
#include "support/ForwardingFileSystem.h"

namespace cofrix::test::appfakes {

// The real file system, except that directory searches inside one folder (when set) fail
// with a chosen error. Records every search pattern.
class DenyingFileSystem : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  std::wstring deniedFolder;
  uint32_t deniedError = platform::error::kAccessDenied;
  std::vector<std::wstring> patterns;

  platform::Listing Find(const std::wstring& pattern) override {
    patterns.push_back(pattern);
    if (Denies(pattern)) return {deniedError, {}};
    return inner().Find(pattern);
  }
  platform::Listing FindNames(const std::wstring& pattern) override {
    patterns.push_back(pattern);
    if (Denies(pattern)) return {deniedError, {}};
    return inner().FindNames(pattern);
  }

 private:
  bool Denies(const std::wstring& pattern) const {
    return !deniedFolder.empty() && pattern.rfind(deniedFolder + L"\\", 0) == 0;
  }
};

class FixedVolumes : public platform::Volumes {
 public:
  std::optional<platform::VolumeInfo> info;
  std::vector<std::wstring> queried;

  std::optional<platform::VolumeInfo> Query(const std::wstring& root) override {
    queried.push_back(root);
    return info;
  }
  uint32_t DriveType(const std::wstring&) override { return platform::drive::kFixed; }
  std::wstring ShortPathName(const std::wstring&) override { return L""; }
  std::wstring FullPathName(const std::wstring& path) override { return path; }
};

}  // namespace cofrix::test::appfakes
