#pragma once
// What the system offers for showing the program's windows to a person.
#include <memory>

namespace cofrix::ui {
class Renderer;
}

namespace cofrix::platform {

// True when standard input is a terminal, so that someone may be sitting at it.
bool StandardInputIsTerminal();

// True when this system shows windows to a person by default, terminal or not (a desktop
// system); false where only a terminal says that someone is there.
bool ShowsWindowsByDefault();

// The renderer that shows windows to the user on this system; null when the system has
// none, and the program then runs without a display.
std::unique_ptr<ui::Renderer> CreateUserRenderer();

}  // namespace cofrix::platform
