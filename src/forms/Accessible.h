#pragma once
// A window as a person meets it, whatever shows it: the controls they read or act on, in
// the order they read them, by the names they know them by. A screen reader's view and a
// terminal's text both come from here.
#include <string>
#include <string_view>
#include <vector>

#include "forms/Form.h"

namespace cofrix::forms {

// A control with a role that shows now: visible, inside a visible box.
bool IsPresented(const Control& control);

// A presented control a person can act on now: an enabled text box, or an enabled button,
// link or choice that does something when clicked.
bool CanAct(const Control& control);

// The presented controls in reading order: row by row from the top, each row from the
// left. Controls whose middles lie within the first one's height share its row, so a
// button beside a text box comes after the box even where it stands a little higher.
std::vector<Control*> PresentedControls(const Form& form);

// The control's name for a person: its accessible name, else its caption without the
// blanks and bars that place it on a picture ("Ajuda     |" is "Ajuda").
std::wstring SpokenName(const Control& control);

// The window's name for a person: its title, else its caption without padding, else its
// model name.
std::wstring SpokenTitle(const Form& form);

std::wstring WithoutPadding(std::wstring_view text);

}  // namespace cofrix::forms
