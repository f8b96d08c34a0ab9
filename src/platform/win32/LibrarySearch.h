#pragma once
// Where a program's libraries may be loaded from once it runs.

namespace cofrix::platform::win32 {

// From now on a library named without a folder is looked for in the system folder only:
// never in the program's folder, the current folder or the folders of PATH, where a program
// without administrator rights could have put one of that name for an elevated program to
// load. Called first thing by each program's entry; the libraries in its imports are all
// system libraries, which the system loads before any code runs. Where the system cannot
// restrict the search (before Windows 8, or Windows 7 without its update KB2533623) the
// current folder at least is left out. False in that case.
bool LoadLibrariesFromTheSystemFolderOnly();

}  // namespace cofrix::platform::win32
