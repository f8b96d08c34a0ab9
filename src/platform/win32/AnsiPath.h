#pragma once
// Paths for the functions that take them only in the ANSI code page (...A calls).
#include <optional>
#include <string>
#include <string_view>

namespace cofrix::platform::win32 {

// The path in the ANSI code page when every character of it has its exact form there;
// nothing otherwise: a character the code page lacks would become '?' or, converted with
// "best fit", a look-alike that names another file.
std::optional<std::string> AnsiPath(std::wstring_view path);

}  // namespace cofrix::platform::win32
