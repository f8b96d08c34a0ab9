#pragma once
// A Windows command line cut into words by the rules Windows programs read their own
// arguments with (CommandLineToArgvW and the C runtime).
#include <string>
#include <string_view>
#include <vector>

namespace cofrix::platform::posix {

// The first word is the program's name: double quotes group it, backslashes are plain.
// In the arguments after it, blanks separate words outside double quotes; 2n backslashes
// before a double quote give n backslashes and the quote groups, 2n+1 give n and a
// literal quote; other backslashes are plain; "" inside a quoted run is a literal quote.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

}  // namespace cofrix::platform::posix
