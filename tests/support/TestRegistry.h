#pragma once
// A registry a test may change freely. On Linux it is a store of its own in a fresh
// temporary folder; on Windows it is the system's registry, where the test keeps every key
// it writes below scope() (under HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or
// HKEY_CLASSES_ROOT), and that key is deleted under all three when the object goes.
#include <memory>
#include <string>

#include "platform/Registry.h"

namespace cofrix::test {

class TestRegistry {
 public:
  TestRegistry();
  ~TestRegistry();
  TestRegistry(const TestRegistry&) = delete;
  TestRegistry& operator=(const TestRegistry&) = delete;

  platform::Registry& registry();
  // A subkey path of this object's own, "Software\CofrixTest-...".
  const std::wstring& scope() const { return scopeKey; }

 private:
  struct Backing;

  static std::wstring NewScope();

  std::wstring scopeKey;
  std::unique_ptr<Backing> backing;
};

}  // namespace cofrix::test
