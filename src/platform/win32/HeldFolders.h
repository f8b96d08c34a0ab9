#pragma once
// The folders this process holds. A held folder's handle shares reading and writing but
// not deletion, so no other program can rename or delete it, nor rename a folder above it
// (NTFS refuses to rename a folder while something below it is open). A junction or link
// above it could still be pointed elsewhere, so the port's calls by path reach the folder
// through its final path, the one the system resolved when it was opened, which holds no
// link. The handle asks for nothing but its attributes (which listing the folder above
// grants, https://devblogs.microsoft.com/oldnewthing/20150428-00/?p=44994), so the
// access-list tools the program starts on the folder open it as usual.
#include <string>

#include "platform/FileSystem.h"

namespace cofrix::platform::win32 {

// Opens the folder itself (a reparse point is not followed, and is refused) and holds it.
FolderHold HoldFolderAt(const std::wstring& path);

// The path to use for a path: through the final path of the innermost held folder at or
// above it, or the path as it is.
std::wstring RouteThroughHeld(const std::wstring& path);

// Renames a held folder: its handle is let go for the rename and taken again at the new
// name, and the rename is undone when what it renamed is not the held folder. Nothing when
// no folder is held at that path.
std::optional<uint32_t> MoveHeldFolder(const std::wstring& from, const std::wstring& to);

}  // namespace cofrix::platform::win32
