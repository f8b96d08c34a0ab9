#pragma once
// The folders this process holds, and the host paths below them looked up through the held
// descriptors. Linux lets any program of the user rename a folder or put a link in its place
// at any moment; Windows keeps a held folder's path naming it. So that a path checked once
// stays the folder that was checked, every path the file system port uses is routed through
// the descriptor of the innermost held folder that holds it ("/proc/self/fd/N/rest"), and a
// link planted at a held path afterwards is never followed.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/FileSystem.h"

namespace cofrix::platform::posix {

// Opens the folder at the host path itself (a link is not followed) and holds it until the
// hold is destroyed; openPath is where to open it, the host path routed through the holds.
FolderHold HoldHostFolder(const std::string& hostPath, const std::string& openPath);

// The path to use for a host path: through the innermost held folder at or above it, or
// the path as it is.
std::string RouteThroughHeld(const std::string& hostPath);

// The path to give a child process for a host path strictly below a held folder: through
// this process's descriptor of the innermost one ("/proc/PID/fd/N/rest"), so that the child
// does not follow a link put in that folder's place meanwhile. The path as it is otherwise;
// the child is to open its last name without following a link.
std::string RouteThroughHeldForChild(const std::string& hostPath);

// A held folder that stands at exactly this host path, by its descriptor.
std::optional<int> HeldDescriptorAt(const std::string& hostPath);

// The held folder with that descriptor has been renamed by this process to the host path.
void NoteHeldRenamed(int descriptor, const std::string& newHostPath);

// The entry at the host path (not followed) is the folder open as the descriptor.
bool IsSameFolder(const std::string& hostPath, int descriptor);

}  // namespace cofrix::platform::posix
