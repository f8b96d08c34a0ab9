#include "app/Main.h"

#include "app/Startup.h"
#include "platform/Platform.h"
#include "system/RegistryAccess.h"

namespace cofrix::app {

namespace {
// The windows that serve every other road (defining a first password, the prompt, the
// main window, the command dispatcher with its progress window) are not part of the
// program yet: the process ends there and says so by its exit code.
constexpr int kRoadNotServed = 2;
}  // namespace

int Main() {
  StartupStep step = BeginStartup(platform::HostPlatform(), system::SharedRegistry());
  return step.road == Road::End ? 0 : kRoadNotServed;
}

}  // namespace cofrix::app
