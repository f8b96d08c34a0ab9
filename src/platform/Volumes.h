#pragma once
// Volume facts by root path ("C:\").
#include <cstdint>
#include <optional>
#include <string>

namespace cofrix::platform {

namespace drive {
constexpr uint32_t kUnknown = 0;
constexpr uint32_t kNoRootDir = 1;
constexpr uint32_t kRemovable = 2;
constexpr uint32_t kFixed = 3;
constexpr uint32_t kRemote = 4;
constexpr uint32_t kCdRom = 5;
constexpr uint32_t kRamDisk = 6;
}  // namespace drive

// File-system flag: the volume keeps persistent access-control lists.
constexpr uint32_t kPersistentAcls = 0x8;

struct VolumeInfo {
  uint32_t serial = 0;
  uint32_t fileSystemFlags = 0;
};

class Volumes {
 public:
  virtual ~Volumes() = default;
  virtual std::optional<VolumeInfo> Query(const std::wstring& root) = 0;
  virtual uint32_t DriveType(const std::wstring& root) = 0;
  // The 8.3 form of an existing path; empty when the system has none for it.
  virtual std::wstring ShortPathName(const std::wstring& longPath) = 0;
  // The normal full form of a path, as GetFullPathNameW makes it without looking at the
  // disk: "/" as "\", repeated separators as one, "." and ".." resolved, the periods and
  // blanks that end the last name dropped, a relative path completed from the current
  // folder. The path as given when it has no such form.
  virtual std::wstring FullPathName(const std::wstring& path) = 0;
};

}  // namespace cofrix::platform
