#pragma once
// Which folders may be protected: never the folders Windows or other programs need, always
// folders inside the desktops and the user's documents.
#include <string>

#include "engine/EngineContext.h"

namespace cofrix::engine {

// True when the folder is refused; the reason has then been shown to the user.
bool CheckFolderEligibility(EngineContext& context, const std::wstring& folder);

}  // namespace cofrix::engine
