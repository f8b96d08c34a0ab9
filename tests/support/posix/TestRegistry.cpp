#include "support/TestRegistry.h"

#include "platform/posix/SqliteRegistry.h"
#include "support/TempFolder.h"

namespace cofrix::test {

struct TestRegistry::Backing {
  TempFolder folder;
  platform::posix::SqliteRegistry registry{folder.path().string()};
};

TestRegistry::TestRegistry() : scopeKey(NewScope()), backing(std::make_unique<Backing>()) {}

// The temporary folder takes the whole store with it.
TestRegistry::~TestRegistry() = default;

platform::Registry& TestRegistry::registry() { return backing->registry; }

}  // namespace cofrix::test
