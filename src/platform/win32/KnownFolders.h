#pragma once
// Folders the backend itself relies on: where our program lies and where Windows lies.
#include <string>

namespace cofrix::platform::win32 {

// The full path of the running program's file.
std::wstring ProgramPath();
// The folder of the running program, without a trailing backslash unless it is a root.
std::wstring ProgramFolder();
std::wstring SystemFolder();
std::wstring WindowsFolder();

// The folder part of a path, without a trailing backslash unless it is a root ("C:\").
std::wstring ParentFolder(const std::wstring& path);

}  // namespace cofrix::platform::win32
