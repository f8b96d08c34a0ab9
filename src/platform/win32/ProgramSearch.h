#pragma once
// Finds the program a command line names without ever looking in the current folder: the
// program runs elevated, so a planted "cmd.exe" there must not be run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cofrix::platform::win32 {

// The first word of a command line as CreateProcess reads it: up to the closing quote when
// it begins with one, else up to the first blank.
std::wstring ProgramWord(std::wstring_view commandLine);

// Where a bare program name is looked for, in order: our program's folder, the system
// folder, the Windows folder, then the absolute folders on PATH.
std::vector<std::wstring> SearchFolders();

// The full path of the program a word names. A word with a path must be absolute; a bare
// name is looked for in the folders. A name without extension is tried with ".exe" and
// ".com". Nothing when no such file exists.
std::optional<std::wstring> FindProgram(const std::wstring& word,
                                        const std::vector<std::wstring>& folders);

}  // namespace cofrix::platform::win32
