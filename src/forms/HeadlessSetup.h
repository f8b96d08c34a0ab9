#pragma once
// The headless renderer of the running program, set up from the environment:
// COFRIX_ANSWERS names a file of answers, one a line; without it every prompt is closed
// and every message box gets its default. COFRIX_TRANSCRIPT names a file to which each
// record is appended as one JSON line as it happens. Both are paths as the program names
// any path.
#include <memory>

#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::forms {

// An answers file that cannot be read or holds a line nobody understands gives no answers
// at all, and the transcript says why.
std::unique_ptr<HeadlessRenderer> HeadlessRendererFromEnvironment(platform::SystemInfo& system,
                                                                 platform::FileSystem& files);

}  // namespace cofrix::forms
