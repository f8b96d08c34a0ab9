#include "platform/UserInterface.h"

#include <unistd.h>

#include "platform/posix/TtyRenderer.h"

namespace cofrix::platform {

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool ShowsWindowsByDefault() { return false; }

std::unique_ptr<ui::Renderer> CreateUserRenderer() {
  return std::make_unique<posix::TtyRenderer>(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace cofrix::platform
