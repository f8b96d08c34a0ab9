#pragma once
// The registry's root names, long and short, and the predefined keys they stand for.
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace cofrix::system {

struct RootName {
  std::wstring_view longName;
  std::wstring_view shortName;
  platform::RegHandle key;
};

// In the order in which names are replaced, one form by the other.
inline constexpr RootName kRootNames[] = {
    {L"HKEY_CURRENT_USER", L"HKCU", platform::hkey::kCurrentUser},
    {L"HKEY_LOCAL_MACHINE", L"HKLM", platform::hkey::kLocalMachine},
    {L"HKEY_CLASSES_ROOT", L"HKCR", platform::hkey::kClassesRoot},
    {L"HKEY_USERS", L"HKUS", platform::hkey::kUsers},
    {L"HKEY_PERFORMANCE_DATA", L"HKPD", platform::hkey::kPerformanceData},
    {L"HKEY_DYN_DATA", L"HKDD", platform::hkey::kDynData},
    {L"HKEY_CURRENT_CONFIG", L"HKCC", platform::hkey::kCurrentConfig},
};

// Every occurrence of an upper-case name, found without regard to case, replaced.
std::wstring ReplaceIgnoringCase(const std::wstring& text, std::wstring_view name,
                                 std::wstring_view replacement);

}  // namespace cofrix::system
