#pragma once
// What the system says about a person being there to see the program's windows.

namespace cofrix::platform {

// True when standard input is a terminal, so that someone may be sitting at it.
bool StandardInputIsTerminal();

// True when this system shows windows to a person by default, terminal or not (a desktop
// system); false where only a terminal says that someone is there.
bool ShowsWindowsByDefault();

}  // namespace cofrix::platform
