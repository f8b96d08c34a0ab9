#pragma once
// Linux has no access list to put a deny entry in, so a folder is locked by taking every
// permission bit away but its owner's search bit, after saving its mode in an extended
// attribute of the folder itself, and unlocked by giving the saved mode back. The search
// bit stays because a Windows deny entry that is not propagated leaves the files inside
// open by their names: the program reads a locked folder's marker before unlocking it.
//
// The folder is opened once, without following a link at its name, and every later step
// reads and changes what was opened: a link put at the name meanwhile, or before, leads
// nowhere.
#include <string>

#include "platform/posix/UniqueFd.h"

namespace cofrix::fileacl::posix {

struct ModeResult {
  int error = 0;             // errno of the failed step, 0 when done
  const char* failed = "";   // what could not be done, for the message
};

struct OpenedFolder {
  platform::posix::UniqueFd fd;  // opened for its name only (O_PATH), when found
  ModeResult result;
  // The name is a symbolic link: refused, and nothing was opened.
  bool isLink = false;
};

OpenedFolder OpenFolder(const std::string& path);

ModeResult LockFolder(const OpenedFolder& folder);
// Gives back the saved mode's permission bits, at most those of an ordinary private folder
// (see ModeLock.cpp), or owner-only access to a locked folder whose mode was not saved. A
// folder that is not locked and has no saved mode stays as it is.
ModeResult UnlockFolder(const OpenedFolder& folder);

}  // namespace cofrix::fileacl::posix
