#pragma once
// A text of a window as the terminal may receive it. Much of what the windows show comes
// from outside the program: folder names, the update server's answer. A control character
// in such a text would be obeyed by the terminal, not shown: an escape sequence can clear the
// screen, move the cursor, retitle the window or make the terminal type an answer; a
// carriage return or a bidirectional override can draw one text over another. Each is
// shown as an escape the person can read instead ("\x1b", "\u202e"). The renderer's own
// line breaks are not part of the texts.
#include <string>
#include <string_view>

namespace cofrix::renderers::tty {

std::wstring Visible(std::wstring_view text);

}  // namespace cofrix::renderers::tty
