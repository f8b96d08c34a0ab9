#pragma once
// The registry port on Windows: the ANSI entry points of advapi32, one call each, so that
// every result is the system's own.
#include "platform/Registry.h"

namespace cofrix::platform::win32 {

class Win32Registry final : public Registry {
 public:
  uint32_t OpenKey(RegHandle parent, const std::string& subKey, uint32_t access,
                   RegHandle* key) override;
  uint32_t CreateKey(RegHandle parent, const std::string& subKey, RegHandle* key) override;
  uint32_t CloseKey(RegHandle key) override;
  uint32_t DeleteKey(RegHandle parent, const std::string& subKey) override;
  uint32_t DeleteValue(RegHandle key, const std::string& name) override;
  uint32_t EnumKey(RegHandle key, uint32_t index, std::string* name) override;
  uint32_t EnumValue(RegHandle key, uint32_t index, std::string* name, RegValue* value) override;
  uint32_t QueryValue(RegHandle key, const std::string& name, RegValue* value) override;
  uint32_t SetValue(RegHandle key, const std::string& name, const RegValue& value) override;
};

}  // namespace cofrix::platform::win32
