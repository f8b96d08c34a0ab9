#pragma once
// The program a command line names, taken only from its full path: the program runs
// elevated, so neither PATH nor the current folder may supply a child.
#include <optional>
#include <string>
#include <string_view>

namespace cofrix::platform::win32 {

// The first word of a command line as CreateProcess reads it: up to the closing quote when
// it begins with one, else up to the first blank.
std::wstring ProgramWord(std::wstring_view commandLine);

// The program a word names: it must be a full path (drive or network), a name without
// extension being tried with ".exe" and ".com". Nothing when the word is no full path or no
// such file exists; nothing is ever looked for elsewhere.
std::optional<std::wstring> ProgramAt(const std::wstring& word);

}  // namespace cofrix::platform::win32
