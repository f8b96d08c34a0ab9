#pragma once
// The ladders that give a protected folder and its content folder their access back: fixed
// sequences of ever stronger outside commands, each followed by a test on the folder.
#include <string>

#include "engine/EngineContext.h"

namespace cofrix::engine {

// True as soon as the folder can be listed again; false when all ten steps ran and it
// still cannot.
bool UnlockProtectedFolder(EngineContext& context, const std::wstring& folder);

// Gives the content folder its access back, moves its entries up into the folder and
// removes it when it is empty. False when the content folder can still be seen afterwards
// (some of the user's entries may still lie in it), and when a link or a file stands at its
// name: nothing is then granted or moved.
bool RestoreAccessRights(EngineContext& context, const std::wstring& folder);

// Gives full access to every subfolder whose name ends with a no-break space; a link of
// such a name is left alone.
void GrantMarkedSubfolders(EngineContext& context, const std::wstring& folder);

}  // namespace cofrix::engine
