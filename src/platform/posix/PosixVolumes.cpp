#include "platform/posix/PosixVolumes.h"

#include <sys/stat.h>
#include <sys/statfs.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/posix/PathMapping.h"

namespace cofrix::platform::posix {
namespace {

// File systems that do not keep Unix permission bits (vfat, exfat, ISO 9660, UDF): the
// folder lock, which works through those bits, cannot hold there.
constexpr std::array<uint32_t, 4> kWithoutPermissions = {0x4d44, 0x2011bab0, 0x9660, 0x15013346};

// Network file systems: NFS, SMB, CIFS, SMB2, Coda, AFS, NCP, Ceph.
constexpr std::array<uint32_t, 8> kNetworked = {0x6969,     0x517b,     0xff534d42, 0xfe534d42,
                                                0x73757245, 0x5346414f, 0x564c,     0x00c36400};

template <size_t N>
bool IsOneOf(const struct statfs& fileSystem, const std::array<uint32_t, N>& types) {
  auto type = static_cast<uint32_t>(fileSystem.f_type);
  for (uint32_t known : types) {
    if (known == type) return true;
  }
  return false;
}

// Windows answers only for a root written with its backslash ("C:\").
bool IsDriveRoot(const std::wstring& root) {
  return root.size() == 3 && ((root[0] >= L'A' && root[0] <= L'Z') ||
                              (root[0] >= L'a' && root[0] <= L'z')) &&
         root[1] == L':' && (root[2] == L'\\' || root[2] == L'/');
}

struct HostVolume {
  std::string root;
  struct statfs fileSystem;
};

std::optional<HostVolume> VolumeOf(const std::wstring& root) {
  if (!IsDriveRoot(root)) return std::nullopt;
  auto host = ToHostPath(root);
  if (!host) return std::nullopt;
  HostVolume volume{*host, {}};
  if (statfs(host->c_str(), &volume.fileSystem) != 0) return std::nullopt;
  return volume;
}

uint32_t Fold(uint64_t value) { return static_cast<uint32_t>(value ^ (value >> 32)); }

// The file system's id comes from its UUID where it has one (ext4, btrfs, xfs), so it is the
// same after a reboot, as a Windows volume serial is; a file system without an id is known
// by its device number.
uint32_t SerialOf(const HostVolume& volume) {
  uint64_t id = 0;
  static_assert(sizeof volume.fileSystem.f_fsid == sizeof id);
  std::memcpy(&id, &volume.fileSystem.f_fsid, sizeof id);
  struct stat info;
  if (id == 0 && stat(volume.root.c_str(), &info) == 0) id = info.st_dev;
  return Fold(id);
}

}  // namespace

std::optional<VolumeInfo> PosixVolumes::Query(const std::wstring& root) {
  auto volume = VolumeOf(root);
  if (!volume) return std::nullopt;
  VolumeInfo info;
  info.serial = SerialOf(*volume);
  if (!IsOneOf(volume->fileSystem, kWithoutPermissions)) info.fileSystemFlags |= kPersistentAcls;
  return info;
}

uint32_t PosixVolumes::DriveType(const std::wstring& root) {
  auto volume = VolumeOf(root);
  if (!volume) return drive::kNoRootDir;
  return IsOneOf(volume->fileSystem, kNetworked) ? drive::kRemote : drive::kFixed;
}

std::wstring PosixVolumes::ShortPathName(const std::wstring& longPath) {
  // Linux keeps no 8.3 names: an existing path is its own short form, as on a Windows
  // volume where short names are switched off.
  auto host = ToHostPath(longPath);
  struct stat info;
  if (!host || lstat(host->c_str(), &info) != 0) return {};
  return longPath;
}

std::wstring PosixVolumes::FullPathName(const std::wstring& path) { return FullWindowsPath(path); }

}  // namespace cofrix::platform::posix
