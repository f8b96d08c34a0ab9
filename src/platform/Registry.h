#pragma once
// The registry's ANSI primitives, as advapi32 offers them: names and string data are bytes
// in the ANSI code page, results are Win32 error codes (0 = success).
#include <cstdint>
#include <string>
#include <vector>

namespace cofrix::platform {

using RegHandle = uintptr_t;

namespace hkey {
constexpr RegHandle kClassesRoot = 0x80000000;
constexpr RegHandle kCurrentUser = 0x80000001;
constexpr RegHandle kLocalMachine = 0x80000002;
constexpr RegHandle kUsers = 0x80000003;
constexpr RegHandle kPerformanceData = 0x80000004;
constexpr RegHandle kCurrentConfig = 0x80000005;
constexpr RegHandle kDynData = 0x80000006;
}  // namespace hkey

namespace regaccess {
constexpr uint32_t kRead = 0x20019;
constexpr uint32_t kWrite = 0x20006;
constexpr uint32_t kAllAccess = 0xF003F;
constexpr uint32_t kMaximumAllowed = 0x02000000;
}  // namespace regaccess

namespace regtype {
constexpr uint32_t kNone = 0;
constexpr uint32_t kString = 1;
constexpr uint32_t kExpandString = 2;
constexpr uint32_t kBinary = 3;
constexpr uint32_t kDword = 4;
constexpr uint32_t kMultiString = 7;
}  // namespace regtype

struct RegValue {
  uint32_t type = regtype::kNone;
  // Raw data as stored; a string value includes its terminating NUL, as Windows keeps it.
  std::string data;
};

class Registry {
 public:
  virtual ~Registry() = default;
  // An empty subkey opens the key itself again.
  virtual uint32_t OpenKey(RegHandle parent, const std::string& subKey, uint32_t access,
                           RegHandle* key) = 0;
  // Creates every missing key along the path, or opens the existing one.
  virtual uint32_t CreateKey(RegHandle parent, const std::string& subKey, RegHandle* key) = 0;
  virtual uint32_t CloseKey(RegHandle key) = 0;
  // Deletes a subkey that has no subkeys of its own.
  virtual uint32_t DeleteKey(RegHandle parent, const std::string& subKey) = 0;
  virtual uint32_t DeleteValue(RegHandle key, const std::string& name) = 0;
  // Subkeys in sorted order; kNoMoreItems past the last.
  virtual uint32_t EnumKey(RegHandle key, uint32_t index, std::string* name) = 0;
  // Values in the order they were first written; kNoMoreItems past the last.
  virtual uint32_t EnumValue(RegHandle key, uint32_t index, std::string* name,
                             RegValue* value) = 0;
  virtual uint32_t QueryValue(RegHandle key, const std::string& name, RegValue* value) = 0;
  virtual uint32_t SetValue(RegHandle key, const std::string& name, const RegValue& value) = 0;
  // The host paths of the files that hold the registry but cannot be read as such; Windows
  // keeps its own registry, so it names none.
  virtual std::vector<std::string> DamagedFiles() { return {}; }
};

}  // namespace cofrix::platform
