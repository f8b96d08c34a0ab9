#include "app/Main.h"

#include <memory>

#include "app/GlobalState.h"
#include "app/ProcessCommand.h"
#include "app/RendererChoice.h"
#include "app/Startup.h"
#include "engine/EngineContext.h"
#include "password/FrmSenha.h"
#include "platform/Platform.h"
#include "platform/Sound.h"
#include "system/RegistryAccess.h"
#include "ui/Desktop.h"
#include "ui/FrmProgress.h"

namespace cofrix::app {

namespace {

// Defining a first password and the interactive road (the prompt, then the main window)
// need windows that are not part of the program yet: the process ends there and says so
// by its exit code.
constexpr int kRoadNotServed = 2;

// Serves a command line and keeps the events flowing until the last window, the progress
// window, has closed.
void ServeCommandLine(platform::Platform& host, system::clsRegistryAccess& registry,
                      const std::wstring& commandLine) {
  std::unique_ptr<ui::Renderer> renderer = CreateRenderer(host.system, host.files);
  ui::Desktop desktop(*renderer);
  // The engine waits on the desktop's clock and pumps its events, so the bar moves then.
  platform::Platform port{host.files,  host.volumes,  host.processes,  host.system,
                          host.shell,  host.registry, desktop.clock(), desktop.events()};
  ui::FrmProgress progress(desktop, State(), platform::HostSound());
  engine::EngineContext context{port, State(), desktop, progress, registry};
  password::FrmSenha prompt(desktop, State());
  ProcessCommand(context, prompt, commandLine);
  desktop.RunUntilAllClosed();
}

}  // namespace

int Main() {
  platform::Platform& host = platform::HostPlatform();
  system::clsRegistryAccess& registry = system::SharedRegistry();
  StartupStep step = BeginStartup(host, registry);
  if (step.road == Road::End) return 0;
  if (step.road != Road::ProcessCommand) return kRoadNotServed;
  ServeCommandLine(host, registry, step.commandLine);
  return 0;
}

}  // namespace cofrix::app
