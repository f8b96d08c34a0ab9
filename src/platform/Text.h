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
// code page cannot hold becomes '?', never a look-alike that it holds (Windows' "best fit"
// would make a full-width quotation mark a '"').
std::string WideToAnsi(std::wstring_view text);
std::wstring AnsiToWide(std::string_view bytes);

// Case mapping of every character the system knows, independent of the C locale.
std::wstring ToLower(std::wstring_view text);
std::wstring ToUpper(std::wstring_view text);

// ASCII letters upper-cased, every other character as it is. For text known to be ASCII
// (names, keywords) no other character upper-cases to an ASCII letter, so this agrees with
// ToUpper without a call into the system's tables.
constexpr wchar_t AsciiUpper(wchar_t character) {
  return character >= L'a' && character <= L'z' ? character - (L'a' - L'A') : character;
}

// Whether an ASCII text, letter by letter upper-cased, is `upper`.
constexpr bool AsciiUpperEquals(std::string_view ascii, std::wstring_view upper) {
  if (ascii.size() != upper.size()) return false;
  for (size_t index = 0; index < ascii.size(); ++index) {
    if (AsciiUpper(static_cast<wchar_t>(ascii[index])) != upper[index]) return false;
  }
  return true;
}

}  // namespace cofrix::platform
