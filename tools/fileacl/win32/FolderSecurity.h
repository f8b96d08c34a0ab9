#pragma once
// A folder's access list on disk. The folder is opened once, with backup semantics (needed to
// open a folder at all, and what lets the backup and restore privileges bypass its list), and
// read and written through that handle. The open takes the entry at the path itself, never
// what a link or junction there leads to, and a reparse point is refused: nothing is opened.
#include <windows.h>

#include <string>
#include <vector>

#include "fileacl/win32/Dacl.h"
#include "platform/win32/UniqueHandle.h"

namespace cofrix::fileacl::win32 {

struct OpenedFolder {
  platform::win32::UniqueHandle handle;
  DWORD error = ERROR_SUCCESS;  // ERROR_DIRECTORY when the path names a file
  bool isReparsePoint = false;  // refused: no handle
};

// The system calls that open the entry and tell what it is. Wine makes no links, so a test
// gives calls of its own to see what the open asks for and to stand in for a reparse point.
struct FolderOpenCalls {
  decltype(&CreateFileW) open = &CreateFileW;
  decltype(&GetFileInformationByHandle) describe = &GetFileInformationByHandle;
};

struct FolderDacl {
  std::vector<AceEntry> entries;
  // The list does not take entries from the parent; written back as it was found.
  bool isProtected = false;
  DWORD error = ERROR_SUCCESS;
};

OpenedFolder OpenFolder(const std::wstring& path, const FolderOpenCalls& calls = {});
FolderDacl ReadDacl(HANDLE folder);
// The system also hands inheritable entries on to what the folder already holds.
DWORD WriteDacl(HANDLE folder, const std::vector<BYTE>& acl, bool isProtected);

}  // namespace cofrix::fileacl::win32
