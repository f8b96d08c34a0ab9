#include <unistd.h>

#include <memory>

#include "app/Main.h"
#include "platform/posix/PosixSystemInfo.h"
#include "renderers/tty/TtyRenderer.h"

int main(int argc, char** argv) {
  cofrix::platform::posix::SetCommandLine(argc, argv);
  return cofrix::app::Main([]() -> std::unique_ptr<cofrix::forms::Renderer> {
    return std::make_unique<cofrix::renderers::tty::TtyRenderer>(STDIN_FILENO, STDOUT_FILENO);
  });
}
