#pragma once
// The registry on Linux, as Windows keeps it: one SQLite database per hive in one folder,
// so that two processes share it safely and a crash loses no committed change. A hive
// whose file cannot be written refuses changes with kAccessDenied and still reads, the
// way HKEY_LOCAL_MACHINE treats a user who is not an administrator.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace cofrix::platform::posix {

class RegistryHive;

// Win32 results of the registry that the file system has no name for.
namespace regerror {
constexpr uint32_t kBadPathName = 161;
// The hive's file is there but is not a database that can be read.
constexpr uint32_t kBadDatabase = 1009;
constexpr uint32_t kIoFailed = 1016;
// The key behind a handle was deleted after the handle was opened.
constexpr uint32_t kKeyDeleted = 1018;
}  // namespace regerror

class SqliteRegistry final : public Registry {
 public:
  // The folder is created on the first write; nothing is written before.
  explicit SqliteRegistry(const std::string& folder);
  ~SqliteRegistry() override;
  SqliteRegistry(const SqliteRegistry&) = delete;
  SqliteRegistry& operator=(const SqliteRegistry&) = delete;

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
  // A hive whose file is not a readable database is neither read nor written: every call on
  // it fails with kBadDatabase, and its file is named here.
  std::vector<std::string> DamagedFiles() override;

 private:
  struct OpenedKey {
    RegistryHive* hive;
    int64_t id;
    uint32_t access;
  };
  // Where a handle leads; defined beside the operations.
  struct Target;

  uint32_t Locate(RegHandle handle, Target* target);
  RegHandle Remember(const OpenedKey& key);

  std::array<std::unique_ptr<RegistryHive>, 4> hives;
  // Handles are small numbers standing for key ids; a key deleted meanwhile is noticed on use.
  std::map<RegHandle, OpenedKey> handles;
  RegHandle nextHandle = 1;
};

}  // namespace cofrix::platform::posix
