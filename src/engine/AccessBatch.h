#pragma once
// Runs one batch step of the unlock ladders: creates "dp.bat" anew in a work folder of its
// own (platform/WorkFolders.h: never the user's TEMP), written and held through one handle so
// that no other process can plant, change or swap it, runs it through cmd on the target
// folder and deletes the file and the folder again.
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/ToolPaths.h"

namespace cofrix::engine {

// lines: nothing when the batch could not be written safely (AccessBatchLines.h); then
// nothing is made or run, as when cmd cannot start. eventPasses: rounds of pending window
// events processed after the run, before the file is deleted.
void RunAccessBatch(EngineContext& context, const std::optional<std::vector<std::wstring>>& lines,
                    const std::wstring& target, int eventPasses = 0);

// The command line that runs the batch on the target: cmd by its full path; /d, so that no
// AutoRun command from the registry (which the user's programs can write) runs first;
// /v:off, so that no registry setting turns on delayed expansion; /s /c with the whole
// command in quotes, the batch's path quoted inside it. A target holding a percent sign
// reaches cmd through the variable kBatchTargetVariable of the child's environment instead,
// since cmd would expand a variable named inside it. The name is not one of the COFRIX_
// variables, the outside interface that the Windows program never reads.
std::wstring AccessBatchCommand(const ToolPaths& tools, const std::wstring& batch,
                                const std::wstring& target);
inline const std::wstring kBatchTargetVariable = L"DP_TARGET";

}  // namespace cofrix::engine
