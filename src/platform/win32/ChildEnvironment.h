#pragma once
// The environment a child starts with. This process's own comes from the user's programs
// (HKCU\Environment sets PATH, ComSpec or anything else for every later start), so none of
// it is handed on.
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace cofrix::platform::win32 {

// The system's variables a child needs (PATH the system folder, the Windows folder and our
// program's folder; ComSpec, SystemDrive, SystemRoot, windir) with the passed ones on top,
// each replacing one of the same name whatever its letter case. Sorted by name as Windows
// keeps a block, each entry ended by a null character and the block by one more.
std::wstring ChildEnvironmentBlock(const std::vector<EnvironmentVariable>& passed);

}  // namespace cofrix::platform::win32
