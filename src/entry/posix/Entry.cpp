#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/InformationRequest.h"
#include "app/Main.h"
#include "platform/Text.h"
#include "platform/posix/PosixSystemInfo.h"
#include "renderers/tty/TtyRenderer.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (auto answer = cofrix::app::AnswerInformationRequest(arguments)) {
    std::fputs(cofrix::platform::WideToUtf8(*answer).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  cofrix::platform::posix::SetCommandLine(argc, argv);
  return cofrix::app::Main([]() -> std::unique_ptr<cofrix::forms::Renderer> {
    return std::make_unique<cofrix::renderers::tty::TtyRenderer>(STDIN_FILENO, STDOUT_FILENO);
  });
}
