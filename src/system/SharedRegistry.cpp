#include "platform/Platform.h"
#include "system/RegistryAccess.h"

namespace cofrix::system {

clsRegistryAccess& SharedRegistry() {
  static clsRegistryAccess instance(platform::HostPlatform().registry);
  return instance;
}

}  // namespace cofrix::system
