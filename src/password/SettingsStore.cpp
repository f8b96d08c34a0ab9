#include "password/SettingsStore.h"

#include "common/LeadingNumber.h"
#include "password/ModEncode.h"
#include "password/PasswordVerifier.h"
#include "system/OsVersion.h"
#include "system/RegistryAccess.h"

namespace cofrix::password {
namespace {

constexpr wchar_t kPasswordValue[] = L"Data";
constexpr wchar_t kIconValue[] = L"Index";
constexpr wchar_t kPolicyKey[] =
    L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

}  // namespace

void SavePassword(system::clsRegistryAccess& registry, const std::wstring& password) {
  if (password.empty()) {
    registry.WriteString(kSettingsKey, kPasswordValue, L"", false);
    return;
  }
  SavePasswordVerifier(registry, password);
}

std::optional<std::wstring> SavePasswordVerifier(system::clsRegistryAccess& registry,
                                                 const std::wstring& password) {
  auto verifier = MakePasswordVerifier(password);
  if (!verifier) return std::nullopt;
  registry.WriteString(kSettingsKey, kPasswordValue, KeyedEncode(*verifier, PasswordCipherKey()),
                       false);
  return verifier;
}

std::wstring LoadPassword(system::clsRegistryAccess& registry) {
  return KeyedDecode(registry.ReadString(kSettingsKey, kPasswordValue, L"", false, false),
                     PasswordCipherKey());
}

void SaveIconIndex(system::clsRegistryAccess& registry, const std::wstring& index) {
  registry.WriteString(kSettingsKey, kIconValue, index, false);
}

std::wstring LoadIconIndex(system::clsRegistryAccess& registry) {
  return common::FormatNumber(
      common::ParseLeadingNumber(registry.ReadString(kSettingsKey, kIconValue, L"3", false, false)));
}

bool IsUacEnabled(system::clsRegistryAccess& registry, platform::SystemInfo& system) {
  if (system::ClsOPSYS(system, registry).MajorVersion() < 6) return false;
  return registry.ReadDWORD(kPolicyKey, L"EnableLUA", -1) == 1;
}

}  // namespace cofrix::password
