#include "support/ScopedRegistry.h"

#include "platform/Text.h"

namespace cofrix::test {
namespace {

bool IsPredefined(platform::RegHandle key) {
  return key >= platform::hkey::kClassesRoot && key <= platform::hkey::kDynData;
}

}  // namespace

ScopedRegistry::ScopedRegistry(platform::Registry& real, const std::wstring& scopeName)
    : inner(real), scope(platform::WideToAnsi(scopeName)) {
  // Every stand-in exists from the start, as the roots themselves always do.
  for (platform::RegHandle root = platform::hkey::kClassesRoot; root <= platform::hkey::kDynData;
       ++root) {
    platform::RegHandle key = 0;
    if (inner.CreateKey(platform::hkey::kCurrentUser, Redirect(root, ""), &key) == 0) {
      inner.CloseKey(key);
    }
  }
}

std::string ScopedRegistry::Redirect(platform::RegHandle root, const std::string& subKey) const {
  std::string path = scope + "\\root" + std::to_string(root - platform::hkey::kClassesRoot);
  return subKey.empty() ? path : path + "\\" + subKey;
}

template <typename Operation>
uint32_t ScopedRegistry::OnKey(platform::RegHandle key, Operation operation) {
  if (!IsPredefined(key)) return operation(key);
  platform::RegHandle standIn = 0;
  uint32_t error = inner.OpenKey(platform::hkey::kCurrentUser, Redirect(key, ""),
                                 platform::regaccess::kAllAccess, &standIn);
  if (error != 0) return error;
  error = operation(standIn);
  inner.CloseKey(standIn);
  return error;
}

uint32_t ScopedRegistry::OpenKey(platform::RegHandle parent, const std::string& subKey,
                                 uint32_t access, platform::RegHandle* key) {
  if (IsPredefined(parent)) {
    return inner.OpenKey(platform::hkey::kCurrentUser, Redirect(parent, subKey), access, key);
  }
  return inner.OpenKey(parent, subKey, access, key);
}

uint32_t ScopedRegistry::CreateKey(platform::RegHandle parent, const std::string& subKey,
                                   platform::RegHandle* key) {
  if (IsPredefined(parent)) {
    return inner.CreateKey(platform::hkey::kCurrentUser, Redirect(parent, subKey), key);
  }
  return inner.CreateKey(parent, subKey, key);
}

uint32_t ScopedRegistry::CloseKey(platform::RegHandle key) {
  return IsPredefined(key) ? 0 : inner.CloseKey(key);
}

uint32_t ScopedRegistry::DeleteKey(platform::RegHandle parent, const std::string& subKey) {
  if (IsPredefined(parent)) {
    return inner.DeleteKey(platform::hkey::kCurrentUser, Redirect(parent, subKey));
  }
  return inner.DeleteKey(parent, subKey);
}

uint32_t ScopedRegistry::DeleteValue(platform::RegHandle key, const std::string& name) {
  return OnKey(key, [&](platform::RegHandle k) { return inner.DeleteValue(k, name); });
}

uint32_t ScopedRegistry::EnumKey(platform::RegHandle key, uint32_t index, std::string* name) {
  return OnKey(key, [&](platform::RegHandle k) { return inner.EnumKey(k, index, name); });
}

uint32_t ScopedRegistry::EnumValue(platform::RegHandle key, uint32_t index, std::string* name,
                                   platform::RegValue* value) {
  return OnKey(key,
               [&](platform::RegHandle k) { return inner.EnumValue(k, index, name, value); });
}

uint32_t ScopedRegistry::QueryValue(platform::RegHandle key, const std::string& name,
                                    platform::RegValue* value) {
  return OnKey(key, [&](platform::RegHandle k) { return inner.QueryValue(k, name, value); });
}

uint32_t ScopedRegistry::SetValue(platform::RegHandle key, const std::string& name,
                                  const platform::RegValue& value) {
  return OnKey(key, [&](platform::RegHandle k) { return inner.SetValue(k, name, value); });
}

}  // namespace cofrix::test
