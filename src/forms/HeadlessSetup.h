#pragma once
// The headless renderer of the running program, set up from the environment:
// COFRIX_ANSWERS names a file of answers, one a line; without it every prompt is closed
// and every message box gets its default. COFRIX_TRANSCRIPT names a file to which each
// record is appended as one JSON line as it happens. Both are host paths, used as they
// stand (platform/HostFiles.h).
#include <memory>
#include <string>

#include "platform/SystemInfo.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::forms {

// Nothing, with the reason in *problem, when the answers file cannot be read or holds a
// line nobody understands, or when the transcript cannot be written: a run without its
// answers or its record would pass for one that went as scripted. A transcript write that
// fails later is said on standard error at once and leaves TranscriptComplete() false.
std::unique_ptr<HeadlessRenderer> HeadlessRendererFromEnvironment(platform::SystemInfo& system,
                                                                 std::wstring* problem);

}  // namespace cofrix::forms
