#include "platform/UserInterface.h"

#include <unistd.h>

namespace cofrix::platform {

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool ShowsWindowsByDefault() { return false; }

const wchar_t* HelpDocument() { return L"help\\index.htm"; }

}  // namespace cofrix::platform
