#pragma once
// Small routines that nearly every part calls. They report failures only through their
// results and never raise.
#include <cstdint>
#include <string>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Volumes.h"

namespace cofrix::common {

// True when an entry of that name exists in its parent folder, so a folder whose contents
// are denied still exists.
bool PathExists(platform::FileSystem& files, const std::wstring& path);

// Moves the entry, then reports whether the new path exists.
bool RenamePath(platform::FileSystem& files, const std::wstring& oldPath,
                const std::wstring& newPath);

// Returns after at least that many milliseconds, processing window events meanwhile so
// that every window stays responsive and timers fire.
void WaitWithEvents(platform::Clock& clock, platform::EventPump& events, float milliseconds);

// The engine's one test of a lock: looking up "Desktop.ini" in the folder fails with an
// error other than file-not-found or path-not-found. A missing folder is not denied.
bool IsAccessDenied(platform::FileSystem& files, const std::wstring& folder);

// The volume's serial read as a signed number; 0 when the query fails.
int32_t GetVolumeSerial(platform::Volumes& volumes, const std::wstring& root);

// The characters after the last backslash; empty when there is none.
std::wstring LastPathComponent(const std::wstring& path);

}  // namespace cofrix::common
