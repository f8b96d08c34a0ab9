#pragma once
#include <string_view>

namespace cofrix::platform::win32 {

// What follows the program's name on a full command line, as the C runtime hands it to
// WinMain: the name ends at the first blank outside double quotes, and the blanks after it
// are skipped. The rest is returned untouched.
std::wstring_view ArgumentsAfterProgramName(std::wstring_view commandLine);

}  // namespace cofrix::platform::win32
