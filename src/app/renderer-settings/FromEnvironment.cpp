#include "app/RendererChoice.h"

namespace cofrix::app {

ChosenRenderer ProgramRenderer(platform::SystemInfo& system,
                               const forms::UserRendererFactory& createUserRenderer) {
  return RendererFromEnvironment(system, createUserRenderer);
}

}  // namespace cofrix::app
