#pragma once
// What the system says about a person being there to see the program's windows, and how
// its help reaches them.

namespace cofrix::platform {

// True when standard input is a terminal, so that someone may be sitting at it.
bool StandardInputIsTerminal();

// True when this system shows windows to a person by default, terminal or not (a desktop
// system); false where only a terminal says that someone is there.
bool ShowsWindowsByDefault();

// The help's first page, a path under the program's folder: the compiled help file where
// the system opens one (Windows), else the first of the HTML pages installed beside the
// program.
const wchar_t* HelpDocument();

}  // namespace cofrix::platform
