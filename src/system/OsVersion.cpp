#include "system/OsVersion.h"

#include "system/RegistryAccess.h"

namespace cofrix::system {
namespace {

constexpr uint32_t kPlatformWin32s = 0;
constexpr uint32_t kPlatform9x = 1;
constexpr uint32_t kPlatformNT = 2;

bool IsBlank(wchar_t character) { return character == L' '; }

}  // namespace

ClsOPSYS::ClsOPSYS(platform::SystemInfo& system, clsRegistryAccess& registry)
    : registry_(registry), record_(system.OsVersion()) {}

int32_t ClsOPSYS::MajorVersion() const { return static_cast<int32_t>(record_.majorVersion); }
int32_t ClsOPSYS::MinorVersion() const { return static_cast<int32_t>(record_.minorVersion); }
int32_t ClsOPSYS::BuildNumber() const { return static_cast<int32_t>(record_.buildNumber); }

bool ClsOPSYS::Is(uint32_t platformId, uint32_t major, uint32_t minor) const {
  return record_.platformId == platformId && record_.majorVersion == major &&
         record_.minorVersion == minor;
}

bool ClsOPSYS::IsWin2K() const { return Is(kPlatformNT, 5, 0); }
bool ClsOPSYS::IsWin95() const { return Is(kPlatform9x, 4, 0); }
bool ClsOPSYS::IsWin98() const { return Is(kPlatform9x, 4, 1) && record_.buildNumber == 1998; }
bool ClsOPSYS::IsWin98SE() const { return Is(kPlatform9x, 4, 1) && record_.buildNumber == 2222; }
bool ClsOPSYS::IsPlatform9x() const { return record_.platformId == kPlatform9x; }
bool ClsOPSYS::IsWinMe() const { return Is(kPlatform9x, 4, 90); }
bool ClsOPSYS::IsWinNET() const { return Is(kPlatformNT, 5, 2); }
bool ClsOPSYS::IsPlatformNT() const { return record_.platformId == kPlatformNT; }
bool ClsOPSYS::IsWinVista() const { return IsPlatformNT() && record_.majorVersion == 6; }
bool ClsOPSYS::IsWinXP() const { return Is(kPlatformNT, 5, 1); }

std::wstring ClsOPSYS::PlatformID() const {
  switch (record_.platformId) {
    case kPlatformWin32s:
      return L"Microsoft Windows 3.1";
    case kPlatform9x:
      return registry_.ReadString(L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                  L"ProductName", L"", false, false);
    case kPlatformNT:
      return registry_.ReadString(L"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                  L"ProductName", L"", false, false);
    default:
      return L"";
  }
}

std::wstring ClsOPSYS::ServicePack() const {
  // The record's field is padded with NULs after the text.
  std::wstring text = record_.servicePack.substr(0, record_.servicePack.find(L'\0'));
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  size_t last = text.size();
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::wstring ClsOPSYS::Version() const {
  return std::to_wstring(MajorVersion()) + L"." + std::to_wstring(MinorVersion()) + L"." +
         std::to_wstring(BuildNumber());
}

}  // namespace cofrix::system
