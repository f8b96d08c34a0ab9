#pragma once
// Windows paths on Linux. Drive letters stand for host folders: C: for the folder in
// COFRIX_DRIVE_C (default "/"), any other letter X: for COFRIX_DRIVE_X when set, and Z:
// for "/" as under Wine (or COFRIX_DRIVE_Z), so that every host path has a drive form. A
// variable that does not hold an absolute path leaves its drive unmapped. Names are found
// without regard to case when the exact name does not exist, as Windows does.
#include <optional>
#include <string>
#include <string_view>

namespace cofrix::platform::posix {

// The host path of a Windows path ("C:\Dados\fotos" -> "/root-of-c/Dados/Fotos" when that
// folder is spelled so on disk). "\Dados" is on the drive of the current folder. Nothing
// for an unmapped drive, a network path, a relative path or an invalid name. The path is
// made normal as Windows makes it ("." and ".." resolved, the periods and blanks that end
// the last name dropped). A name that does not exist keeps its spelling.
std::optional<std::string> ToHostPath(const std::wstring& windowsPath);

// As ToHostPath, but the last name keeps the spelling given even when the folder holds it
// in another letter case: the name an entry is to be given by a rename.
std::optional<std::string> ToHostPathAsSpelled(const std::wstring& windowsPath);

// The normal full form of a Windows path, as GetFullPathNameW makes it, without looking at
// the disk: "/" becomes "\\", repeated separators one, "." and ".." are resolved, a single
// period ending a name and the periods and blanks ending the last name are dropped, and a
// relative path is completed from the current folder. A network path stays as it is.
std::wstring FullWindowsPath(std::wstring_view path);

// True when the path holds a character that Windows refuses in names (<>"|?* or a control
// character): Windows then reports an invalid name where a missing path would be "not
// found". A colon out of place only makes the path not found, as Wine reports it for a
// library item ("::{...}\Fotos.library-ms").
bool HasInvalidName(std::wstring_view windowsPath);

// The drive form of an absolute host path: the longest mapped drive root that holds it,
// C: before Z: when both do.
std::wstring ToWindowsPath(const std::string& hostPath);

}  // namespace cofrix::platform::posix
