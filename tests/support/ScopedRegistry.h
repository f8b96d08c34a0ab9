#pragma once
// A registry view for code that names fixed keys of the machine ("HKLM\SOFTWARE\..."):
// every key under a predefined root is kept instead under one private key of another
// registry, HKEY_CURRENT_USER\<scope>\<root>\..., so such code can run in tests on a
// shared system registry without touching the real keys or another test's.
#include <string>

#include "platform/Registry.h"

namespace cofrix::test {

class ScopedRegistry : public platform::Registry {
 public:
  // scope is a subkey of HKEY_CURRENT_USER that the caller removes afterwards (for
  // instance TestRegistry::scope()).
  ScopedRegistry(platform::Registry& inner, const std::wstring& scope);

  uint32_t OpenKey(platform::RegHandle parent, const std::string& subKey, uint32_t access,
                   platform::RegHandle* key) override;
  uint32_t CreateKey(platform::RegHandle parent, const std::string& subKey,
                     platform::RegHandle* key) override;
  uint32_t CloseKey(platform::RegHandle key) override;
  uint32_t DeleteKey(platform::RegHandle parent, const std::string& subKey) override;
  uint32_t DeleteValue(platform::RegHandle key, const std::string& name) override;
  uint32_t EnumKey(platform::RegHandle key, uint32_t index, std::string* name) override;
  uint32_t EnumValue(platform::RegHandle key, uint32_t index, std::string* name,
                     platform::RegValue* value) override;
  uint32_t QueryValue(platform::RegHandle key, const std::string& name,
                      platform::RegValue* value) override;
  uint32_t SetValue(platform::RegHandle key, const std::string& name,
                    const platform::RegValue& value) override;

 private:
  // The private key that stands for a predefined root, with the subkey below it.
  std::string Redirect(platform::RegHandle root, const std::string& subKey) const;
  // Runs an operation on a handle, opening the stand-in first when it is a predefined root.
  template <typename Operation>
  uint32_t OnKey(platform::RegHandle key, Operation operation);

  platform::Registry& inner;
  std::string scope;
};

}  // namespace cofrix::test
