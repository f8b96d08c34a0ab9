#include "platform/UserInterface.h"

#include <windows.h>

#include "platform/win32/Win32Renderer.h"

namespace cofrix::platform {

bool StandardInputIsTerminal() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  return input != nullptr && input != INVALID_HANDLE_VALUE &&
         GetFileType(input) == FILE_TYPE_CHAR;
}

bool ShowsWindowsByDefault() { return true; }

std::unique_ptr<ui::Renderer> CreateUserRenderer() { return win32::Win32Renderer::Create(); }

}  // namespace cofrix::platform
