#include "platform/UserInterface.h"

#include <windows.h>

#include "ui/Renderer.h"

namespace cofrix::platform {

bool StandardInputIsTerminal() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  return input != nullptr && input != INVALID_HANDLE_VALUE &&
         GetFileType(input) == FILE_TYPE_CHAR;
}

// The native window renderer is not written yet: until it is, the Windows build shows no
// window and runs on the headless renderer that the caller falls back to.
std::unique_ptr<ui::Renderer> CreateUserRenderer() { return nullptr; }

}  // namespace cofrix::platform
