#pragma once
// Version facts of the running system, read once when the object is made.
#include <cstdint>
#include <string>

#include "platform/SystemInfo.h"

namespace cofrix::system {

class clsRegistryAccess;

class ClsOPSYS {
 public:
  ClsOPSYS(platform::SystemInfo& system, clsRegistryAccess& registry);

  int32_t MajorVersion() const;
  int32_t MinorVersion() const;
  int32_t BuildNumber() const;
  bool IsWin2K() const;
  bool IsWin95() const;
  bool IsWin98() const;
  bool IsWin98SE() const;
  bool IsPlatform9x() const;
  bool IsWinMe() const;
  bool IsWinNET() const;
  bool IsPlatformNT() const;
  // Any 6.x system, so Windows 7 answers true as well.
  bool IsWinVista() const;
  bool IsWinXP() const;
  // The product name from the registry, despite the name; empty when it cannot be read.
  std::wstring PlatformID() const;
  std::wstring ServicePack() const;
  // "major.minor.build", for example 6.1.7601.
  std::wstring Version() const;

 private:
  bool Is(uint32_t platformId, uint32_t major, uint32_t minor) const;

  clsRegistryAccess& registry_;
  platform::OsVersionRecord record_;
};

}  // namespace cofrix::system
