#pragma once
// A scoped registry whose machine keys cannot be created or opened for writing, as for a
// user who is not an administrator; reads still work.
#include "platform/FileSystem.h"
#include "support/ScopedRegistry.h"

namespace cofrix::test {

class ReadOnlyMachineRegistry : public ScopedRegistry {
 public:
  using ScopedRegistry::ScopedRegistry;
  uint32_t OpenKey(platform::RegHandle parent, const std::string& subKey, uint32_t access,
                   platform::RegHandle* key) override {
    if (parent == platform::hkey::kLocalMachine && access != platform::regaccess::kRead) {
      return platform::error::kAccessDenied;
    }
    return ScopedRegistry::OpenKey(parent, subKey, access, key);
  }
  uint32_t CreateKey(platform::RegHandle parent, const std::string& subKey,
                     platform::RegHandle* key) override {
    if (parent == platform::hkey::kLocalMachine) return platform::error::kAccessDenied;
    return ScopedRegistry::CreateKey(parent, subKey, key);
  }
};

}  // namespace cofrix::test
