#pragma once
// Turns a protected folder back into an ordinary one, undoing a protect's steps last first:
// access back, entries back in place, plain name back, marker gone; then the folder is
// opened in Explorer.
#include <string>

#include "engine/EngineContext.h"

namespace cofrix::engine {

// True when the folder, under its final name, can be listed (it has then been opened and
// the progress window told to finish).
// False otherwise; the progress window is closed then and the caller tells the user.
bool UnprotectFolder(EngineContext& context, const std::wstring& folder);

}  // namespace cofrix::engine
