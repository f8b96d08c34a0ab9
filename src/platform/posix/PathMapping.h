#pragma once
// Windows paths on Linux. Drive letters stand for host folders: C: for the folder in
// COFRIX_DRIVE_C (default "/"), any other letter X: for COFRIX_DRIVE_X when set, and Z:
// for "/" as under Wine, so that every host path has a drive form. Names are found
// without regard to case when the exact name does not exist, as Windows does.
#include <optional>
#include <string>

namespace cofrix::platform::posix {

// The host path of a Windows path ("C:\Dados\fotos" -> "/root-of-c/Dados/Fotos" when that
// folder is spelled so on disk). Nothing for an unmapped drive, a network path or an
// invalid name. The last component may not exist yet; it keeps its spelling then.
std::optional<std::string> ToHostPath(const std::wstring& windowsPath);

// As ToHostPath, but the last name keeps the spelling given even when the folder holds it
// in another letter case: the name an entry is to be given by a rename.
std::optional<std::string> ToHostPathAsSpelled(const std::wstring& windowsPath);

// The drive form of an absolute host path: the longest mapped drive root that holds it,
// C: before Z: when both do.
std::wstring ToWindowsPath(const std::string& hostPath);

}  // namespace cofrix::platform::posix
