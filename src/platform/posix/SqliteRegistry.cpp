#include "platform/posix/SqliteRegistry.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/posix/SqliteRegistryHive.h"

namespace cofrix::platform::posix {
namespace {

namespace right {
constexpr uint32_t kQueryValue = 0x1;
constexpr uint32_t kSetValue = 0x2;
constexpr uint32_t kEnumerateSubKeys = 0x8;
// Every right that lets a handle change its key: values, subkeys, deletion, security.
constexpr uint32_t kChanges = 0x2 | 0x4 | 0x20 | 0x10000 | 0x40000 | 0x80000;
}  // namespace right

enum HiveIndex { kMachine, kUser, kUsers, kConfig };
constexpr const char* kHiveFiles[] = {"HKEY_LOCAL_MACHINE.db", "HKEY_CURRENT_USER.db",
                                      "HKEY_USERS.db", "HKEY_CURRENT_CONFIG.db"};

using Path = std::vector<std::string>;

bool IsPredefined(RegHandle key) { return key >= hkey::kClassesRoot && key <= hkey::kDynData; }

// Empty components collapse, as on Windows, but a path may not begin with a backslash.
uint32_t Split(const std::string& subKey, Path* parts) {
  if (!subKey.empty() && subKey.front() == '\\') return regerror::kBadPathName;
  for (size_t start = 0; start <= subKey.size();) {
    size_t end = subKey.find('\\', start);
    if (end == std::string::npos) end = subKey.size();
    if (end > start) parts->push_back(subKey.substr(start, end - start));
    start = end + 1;
  }
  return error::kSuccess;
}

// The key at parts below from; 0 when one is missing.
int64_t Walk(RegistryHive& hive, int64_t from, const Path& parts) {
  for (const auto& part : parts) {
    if (!from) break;
    from = hive.FindSubkey(from, part);
  }
  return from;
}

int64_t WalkCreating(RegistryHive& hive, int64_t from, const Path& parts) {
  for (const auto& part : parts) {
    if (!from) break;
    int64_t next = hive.FindSubkey(from, part);
    from = next ? next : hive.AddSubkey(from, part);
  }
  return from;
}

// The rights a new handle holds, or nothing when the hive cannot grant them. "Maximum
// allowed" becomes everything, or reading only in a hive this process cannot change.
std::optional<uint32_t> Grant(uint32_t access, bool writable) {
  uint32_t requested = access & ~regaccess::kMaximumAllowed;
  if ((requested & right::kChanges) && !writable) return std::nullopt;
  if (access & regaccess::kMaximumAllowed) {
    requested |= writable ? regaccess::kAllAccess : regaccess::kRead;
  }
  return requested;
}

}  // namespace

// A key of a hive, then a fixed path below it (HKEY_CLASSES_ROOT is Software\Classes of
// HKEY_LOCAL_MACHINE, as on Windows), with the rights of the handle that led there.
struct SqliteRegistry::Target {
  RegistryHive* hive = nullptr;
  int64_t id = 0;
  Path prefix;
  uint32_t access = 0;
  bool predefined = false;

  bool Allows(uint32_t right) const { return (access & right) == right; }

  // Inside a transaction: the key the target stands for, 0 when the fixed path is missing
  // and not to be created; kKeyDeleted when the handle's own key is gone.
  uint32_t Key(bool create, int64_t* key) const {
    if (!hive->KeyExists(id)) return regerror::kKeyDeleted;
    *key = create ? WalkCreating(*hive, id, prefix) : Walk(*hive, id, prefix);
    return error::kSuccess;
  }
};

SqliteRegistry::SqliteRegistry(const std::string& folder) {
  std::error_code ignored;
  auto root = std::filesystem::absolute(folder, ignored);
  for (size_t index = 0; index < hives.size(); ++index) {
    hives[index] = std::make_unique<RegistryHive>(root, kHiveFiles[index]);
  }
}

SqliteRegistry::~SqliteRegistry() = default;

uint32_t SqliteRegistry::Locate(RegHandle handle, Target* target) {
  auto root = [&](HiveIndex index, Path prefix = {}) {
    *target = Target{hives[index].get(), RegistryHive::kRootId, std::move(prefix),
                     regaccess::kAllAccess, true};
    return error::kSuccess;
  };
  switch (handle) {
    case hkey::kLocalMachine: return root(kMachine);
    case hkey::kCurrentUser: return root(kUser);
    case hkey::kUsers: return root(kUsers);
    case hkey::kCurrentConfig: return root(kConfig);
    case hkey::kClassesRoot: return root(kMachine, {"Software", "Classes"});
    default: break;
  }
  auto found = handles.find(handle);
  if (found == handles.end()) return error::kInvalidHandle;
  *target = Target{found->second.hive, found->second.id, {}, found->second.access, false};
  return error::kSuccess;
}

RegHandle SqliteRegistry::Remember(const OpenedKey& key) {
  RegHandle handle = nextHandle++;
  handles.emplace(handle, key);
  return handle;
}

uint32_t SqliteRegistry::OpenKey(RegHandle parent, const std::string& subKey, uint32_t access,
                                 RegHandle* key) {
  Target target;
  Path parts;
  uint32_t result = Locate(parent, &target);
  if (result == error::kSuccess) result = Split(subKey, &parts);
  if (result != error::kSuccess) return result;
  // As on Windows, a predefined key opened again is the same handle.
  if (target.predefined && parts.empty()) {
    *key = parent;
    return error::kSuccess;
  }
  int64_t id = 0;
  result = target.hive->Read([&] {
    uint32_t found = target.Key(false, &id);
    if (found != error::kSuccess) return found;
    id = Walk(*target.hive, id, parts);
    return id ? error::kSuccess : error::kFileNotFound;
  });
  if (result != error::kSuccess) return result;
  auto granted = Grant(access, target.hive->Writable());
  if (!granted) return error::kAccessDenied;
  *key = Remember({target.hive, id, *granted});
  return error::kSuccess;
}

uint32_t SqliteRegistry::CreateKey(RegHandle parent, const std::string& subKey, RegHandle* key) {
  Target target;
  Path parts;
  uint32_t result = Locate(parent, &target);
  if (result == error::kSuccess) result = Split(subKey, &parts);
  if (result != error::kSuccess) return result;
  if (target.predefined && parts.empty()) {
    *key = parent;
    return error::kSuccess;
  }
  // An existing key opens even in a hive that cannot be changed.
  int64_t id = 0;
  result = target.hive->Read([&] {
    uint32_t found = target.Key(false, &id);
    if (found == error::kSuccess) id = Walk(*target.hive, id, parts);
    return found;
  });
  if (result == error::kSuccess && !id) {
    result = target.hive->Write([&] {
      uint32_t found = target.Key(true, &id);
      if (found == error::kSuccess) id = WalkCreating(*target.hive, id, parts);
      return found;
    });
  }
  if (result != error::kSuccess) return result;
  *key = Remember({target.hive, id, *Grant(regaccess::kMaximumAllowed, target.hive->Writable())});
  return error::kSuccess;
}

uint32_t SqliteRegistry::CloseKey(RegHandle key) {
  if (IsPredefined(key)) return error::kSuccess;
  return handles.erase(key) ? error::kSuccess : error::kInvalidHandle;
}

uint32_t SqliteRegistry::DeleteKey(RegHandle parent, const std::string& subKey) {
  Target target;
  Path parts;
  uint32_t result = Locate(parent, &target);
  if (result == error::kSuccess) result = Split(subKey, &parts);
  if (result != error::kSuccess) return result;
  if (target.predefined && parts.empty()) return error::kAccessDenied;
  return target.hive->Remove([&] {
    int64_t id = 0;
    uint32_t found = target.Key(false, &id);
    if (found != error::kSuccess) return found;
    id = Walk(*target.hive, id, parts);
    if (!id) return error::kFileNotFound;
    if (target.hive->HasSubkeys(id)) return error::kAccessDenied;
    target.hive->RemoveKey(id);
    return error::kSuccess;
  });
}

uint32_t SqliteRegistry::DeleteValue(RegHandle key, const std::string& name) {
  Target target;
  uint32_t result = Locate(key, &target);
  if (result != error::kSuccess) return result;
  if (!target.Allows(right::kSetValue)) return error::kAccessDenied;
  return target.hive->Remove([&] {
    int64_t id = 0;
    uint32_t found = target.Key(false, &id);
    if (found != error::kSuccess) return found;
    return id && target.hive->RemoveValue(id, name) ? error::kSuccess : error::kFileNotFound;
  });
}

uint32_t SqliteRegistry::EnumKey(RegHandle key, uint32_t index, std::string* name) {
  Target target;
  uint32_t result = Locate(key, &target);
  if (result != error::kSuccess) return result;
  if (!target.Allows(right::kEnumerateSubKeys)) return error::kAccessDenied;
  return target.hive->Read([&] {
    int64_t id = 0;
    uint32_t found = target.Key(false, &id);
    if (found != error::kSuccess) return found;
    auto subkey = id ? target.hive->SubkeyAt(id, index) : std::nullopt;
    if (!subkey) return error::kNoMoreItems;
    *name = std::move(*subkey);
    return error::kSuccess;
  });
}

uint32_t SqliteRegistry::EnumValue(RegHandle key, uint32_t index, std::string* name,
                                   RegValue* value) {
  Target target;
  uint32_t result = Locate(key, &target);
  if (result != error::kSuccess) return result;
  if (!target.Allows(right::kQueryValue)) return error::kAccessDenied;
  return target.hive->Read([&] {
    int64_t id = 0;
    uint32_t found = target.Key(false, &id);
    if (found != error::kSuccess) return found;
    return id && target.hive->ValueAt(id, index, name, value) ? error::kSuccess
                                                              : error::kNoMoreItems;
  });
}

uint32_t SqliteRegistry::QueryValue(RegHandle key, const std::string& name, RegValue* value) {
  Target target;
  uint32_t result = Locate(key, &target);
  if (result != error::kSuccess) return result;
  if (!target.Allows(right::kQueryValue)) return error::kAccessDenied;
  return target.hive->Read([&] {
    int64_t id = 0;
    uint32_t found = target.Key(false, &id);
    if (found != error::kSuccess) return found;
    auto stored = id ? target.hive->FindValue(id, name) : std::nullopt;
    if (!stored) return error::kFileNotFound;
    *value = std::move(*stored);
    return error::kSuccess;
  });
}

uint32_t SqliteRegistry::SetValue(RegHandle key, const std::string& name, const RegValue& value) {
  Target target;
  uint32_t result = Locate(key, &target);
  if (result != error::kSuccess) return result;
  if (!target.Allows(right::kSetValue)) return error::kAccessDenied;
  return target.hive->Write([&] {
    int64_t id = 0;
    uint32_t found = target.Key(true, &id);
    if (found == error::kSuccess) target.hive->PutValue(id, name, value);
    return found;
  });
}

std::vector<std::string> SqliteRegistry::DamagedFiles() {
  std::vector<std::string> damaged;
  for (const auto& hive : hives) {
    if (hive->Damaged()) damaged.push_back(hive->File().string());
  }
  return damaged;
}

}  // namespace cofrix::platform::posix
