#pragma once
// The first step of a protect: the name and the marker that make the shell show a folder as
// a shell-link object, and their undo.
#include <optional>
#include <string>

#include "engine/EngineContext.h"

namespace cofrix::engine {

// From major version 6 on the folder takes the protected suffix (unless it has it already);
// in every case it takes the marker. Nothing when it did, the folder then standing for its
// new path; otherwise the message that refuses the request, with nothing to undo.
std::optional<std::wstring> TakeProtectedLook(EngineContext& context, std::wstring& folder);

// The path the folder will have once protected: with the suffix from major version 6 on.
std::wstring ProtectedPathOf(EngineContext& context, const std::wstring& folder);

// The plain name back, when the folder has the suffix and the rename succeeds, then the
// marker gone and a former desktop.ini back.
void GivePlainLookBack(EngineContext& context, const std::wstring& folder);

}  // namespace cofrix::engine
