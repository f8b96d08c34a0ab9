#include "support/TestRegistry.h"

#include <windows.h>

#include "platform/Text.h"
#include "platform/win32/Win32Registry.h"

namespace cofrix::test {

struct TestRegistry::Backing {
  platform::win32::Win32Registry registry;
};

TestRegistry::TestRegistry() : scopeKey(NewScope()), backing(std::make_unique<Backing>()) {}

TestRegistry::~TestRegistry() {
  std::string scope = platform::WideToAnsi(scopeKey);
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT}) {
    RegDeleteTreeA(root, scope.c_str());
  }
}

platform::Registry& TestRegistry::registry() { return backing->registry; }

}  // namespace cofrix::test
