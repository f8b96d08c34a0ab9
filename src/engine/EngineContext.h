#pragma once
// What the engine's operations work with: the port, the process-wide state, and the two
// windows they may report through.
#include "common/GlobalState.h"
#include "platform/Platform.h"
#include "system/RegistryAccess.h"
#include "forms/Messages.h"

namespace cofrix::engine {

struct EngineContext {
  platform::Platform& platform;
  common::GlobalState& state;
  forms::MessageBoxes& messages;
  forms::ProgressWindow& progress;
  system::clsRegistryAccess& registry;
};

// The suffix that makes the shell take a folder for an object of the shell-link class.
inline const std::wstring kProtectedSuffix = L".{00021401-0000-0000-C000-000000000045}";
inline const std::wstring kShortcutClsid = L"{00021401-0000-0000-C000-000000000045}";

// True when the folder's name ends with kProtectedSuffix, spelled exactly so.
bool HasProtectedSuffix(const std::wstring& folder);

// The inner folder of a protected folder: its last path component and a no-break space.
std::wstring ContentFolderOf(const std::wstring& folder);

}  // namespace cofrix::engine
