#pragma once
// A protect request once the dispatcher has accepted the folder: it takes its protected name
// and marker, its entries go into its hidden content folder, and it is locked with deny
// entries for the all-users group.
#include <cstdint>
#include <string>

#include "engine/EngineContext.h"

namespace cofrix::engine {

enum class ProtectOutcome {
  // The folder can no longer be listed; the progress window has been told to finish.
  Locked,
  // The folder could not take its protected name, marker or content folder: nothing was
  // locked, whatever was done is undone, the progress window is closed and the user has
  // been told.
  Refused,
  // Every lock attempt failed: the folder is as it was before the request (entries back in
  // place, former name, no marker), the progress window is closed and the user has been told.
  Failed,
};

// The folder exists and the progress window is shown.
ProtectOutcome ProtectFolder(EngineContext& context, const std::wstring& folder);

// Builds the content folder, moves the entries into it and locks it; does nothing when a
// folder has its name already. False when a link or a file has the name, or took it once the
// folder was made: nothing then moved.
bool MoveIntoContentFolder(EngineContext& context, const std::wstring& folder);

// 1 when the folder was created, otherwise the system's error number.
int16_t MakeFolder(platform::FileSystem& files, const std::wstring& folder);

}  // namespace cofrix::engine
