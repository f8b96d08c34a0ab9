#include "app/RendererChoice.h"

namespace cofrix::app {

ChosenRenderer ProgramRenderer(platform::SystemInfo&,
                               const forms::UserRendererFactory& createUserRenderer) {
  return UserRenderer(createUserRenderer);
}

}  // namespace cofrix::app
