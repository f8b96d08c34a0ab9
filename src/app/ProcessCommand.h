#pragma once
// Carries out the one request that the shell passes on the command line: protect a folder,
// unprotect it, or open a locked one. Every refusal is told in a message box.
#include <string>

#include "engine/EngineContext.h"
#include "forms/Messages.h"

namespace cofrix::app {

void ProcessCommand(engine::EngineContext& context, forms::PasswordPrompt& prompt,
                    const std::wstring& commandLine);

// True when the volume of that root ("C:\") keeps persistent access-control lists.
bool VolumeSupportsAcls(platform::Volumes& volumes, const std::wstring& root);

}  // namespace cofrix::app
