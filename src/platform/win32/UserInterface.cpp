#include "platform/UserInterface.h"

#include <windows.h>

namespace cofrix::platform {

bool StandardInputIsTerminal() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  return input != nullptr && input != INVALID_HANDLE_VALUE &&
         GetFileType(input) == FILE_TYPE_CHAR;
}

bool ShowsWindowsByDefault() { return true; }

const wchar_t* HelpDocument() { return L"Cofrix.chm"; }

}  // namespace cofrix::platform
