#pragma once
// Text crosses the port in two encodings besides the program's wide strings: UTF-8 for
// host paths and the ANSI code page wherever the program deliberately works in it
// (registry names and data, INI files, the batch file, the failure report, the cipher).
#include <string>
#include <string_view>

namespace cofrix::platform {

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);

// The system ANSI code page: CP_ACP on Windows, Windows-1252 on Linux. A character the
// code page cannot hold becomes '?', as the Windows conversion does.
std::string WideToAnsi(std::wstring_view text);
std::wstring AnsiToWide(std::string_view bytes);

// Case mapping of every character the system knows, independent of the C locale.
std::wstring ToLower(std::wstring_view text);
std::wstring ToUpper(std::wstring_view text);

}  // namespace cofrix::platform
