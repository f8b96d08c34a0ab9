#pragma once
// The program's two persistent settings under one key of the local machine: the access
// password's verifier (ciphered) and the number of the folder icon. Writes fail silently;
// a caller that must know reads back.
#include <optional>
#include <string>

#include "platform/SystemInfo.h"

namespace cofrix::system {
class clsRegistryAccess;
}

namespace cofrix::password {

inline constexpr wchar_t kSettingsKey[] =
    L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Settings\\BaseWinOptions";

// Stores a fresh verifier of the password; an empty password stores an empty value, which
// reads back as no password at all.
void SavePassword(system::clsRegistryAccess& registry, const std::wstring& password);
// Stores a fresh verifier of a non-empty password and gives it back, whether or not the
// write held; nothing when no verifier could be made (nothing is written then).
std::optional<std::wstring> SavePasswordVerifier(system::clsRegistryAccess& registry,
                                                 const std::wstring& password);
// The stored verifier; empty when none is stored or it cannot be read.
std::wstring LoadPassword(system::clsRegistryAccess& registry);

void SaveIconIndex(system::clsRegistryAccess& registry, const std::wstring& index);
// The decimal text of the stored value's leading number ("0" for text without one); "3"
// when nothing is stored. Range checking is the caller's.
std::wstring LoadIconIndex(system::clsRegistryAccess& registry);

// User Account Control is on: a version 6 or later system whose "EnableLUA" reads exactly 1.
bool IsUacEnabled(system::clsRegistryAccess& registry, platform::SystemInfo& system);

}  // namespace cofrix::password
