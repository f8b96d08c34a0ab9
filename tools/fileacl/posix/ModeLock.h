#pragma once
// Linux has no access list to put a deny entry in, so a folder is locked by taking every
// permission bit away but its owner's search bit, after saving its mode in an extended
// attribute of the folder itself, and unlocked by giving the saved mode back. The search
// bit stays because a Windows deny entry that is not propagated leaves the files inside
// open by their names: the program reads a locked folder's marker before unlocking it.
#include <string>

namespace cofrix::fileacl::posix {

struct ModeResult {
  int error = 0;             // errno of the failed step, 0 when done
  const char* failed = "";   // what could not be done, for the message
};

ModeResult LockFolder(const std::string& path);
// Gives back the saved mode (never with write access for others), or owner-only access to a
// locked folder whose mode was not saved. A folder that is not locked and has no saved mode
// stays as it is.
ModeResult UnlockFolder(const std::string& path);
// Only checks that the folder is there.
ModeResult FindFolder(const std::string& path);

}  // namespace cofrix::fileacl::posix
