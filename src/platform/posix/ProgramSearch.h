#pragma once
// Finding the program a command line names, never in the current folder: the program is
// elevated on Windows, and a folder a user chose to work in must not supply its tools.
#include <optional>
#include <string>

namespace cofrix::platform::posix {

// The host folder of the running program.
std::optional<std::string> ProgramHostFolder();

// The host path of the program a command line's first word names. A word with a path is
// taken as it is (a Windows path through the drive mapping). A bare name is looked for
// beside the running program, then in the absolute folders of PATH; in each folder as
// "name" or "name.exe", without regard to case, as an executable file.
std::optional<std::string> FindProgram(const std::wstring& word);

// The host path of the program a word names by its full path: a Windows path with a drive
// (through the drive mapping) or an absolute host path, never searched for. A Windows
// program's name ends in ".exe" where the Linux program's has no ending: a word ending so
// names the file without it as well.
std::optional<std::string> ProgramAtPath(const std::wstring& word);

}  // namespace cofrix::platform::posix
