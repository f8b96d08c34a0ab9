#pragma once
// What the terminal shows of a window, made of the names a person knows its parts by.
#include <string>

#include "forms/Form.h"

namespace cofrix::renderers::tty {

// How Esc leaves a window that offers a way out: its cancel control, its own Esc, or the
// close that the window manager offers a window with a close box.
enum class WayOut { CancelControl, EscapeKey, Close, None };
WayOut WayOutOf(const forms::Form& form);

// The window's heading as it appears: its title, what it asks of the person, and the
// texts it shows.
std::wstring OpeningText(const forms::Form& form);

// The question of a text box: its name, after which the answer is typed.
std::wstring QuestionFor(const forms::Control& box);

// One line of a window's menu: a button or link by its name, a choice marked when it is
// the chosen one, a text box with what it holds (a "*" a character for a password).
std::wstring MenuLine(size_t number, const forms::Control& control);

// The menu's last line, what Esc does; empty when the window offers no way out.
std::wstring EscapeLine(const forms::Form& form);

// A bar of that many cells filled out of `total`, followed by the names of the pictures
// the window shows beside it (the "OK" of a finished request).
std::wstring BarText(const forms::Form& form, int filled, int total);

// How far a window that shows progress on its own has come: a visible picture still
// partly left of its track (a slider moving in) tells it; without one the bar is full.
double ProgressOf(const forms::Form& form);

}  // namespace cofrix::renderers::tty
