#pragma once
// The last stage of a protect request: the folder's entries go into its hidden content
// folder and the folder is locked with deny entries for the all-users group.
#include <cstdint>
#include <string>

#include "engine/EngineContext.h"

namespace cofrix::engine {

// True when the folder can no longer be listed. False when every attempt failed: then the
// folder is as it was before the request (entries back in place, former name, no marker),
// the progress window is closed and the user has been told.
bool ProtectFolder(EngineContext& context, const std::wstring& folder);

// Builds and locks the content folder; does nothing when it exists already.
void MoveIntoContentFolder(EngineContext& context, const std::wstring& folder);

// 1 when the folder was created, otherwise the system's error number.
int16_t MakeFolder(platform::FileSystem& files, const std::wstring& folder);

}  // namespace cofrix::engine
