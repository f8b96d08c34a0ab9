#pragma once
// Runs one batch step of the unlock ladders: creates "dp.bat" anew in the TEMP folder,
// written and held through one handle so that no other process can plant, change or swap
// it, runs it through cmd on the target folder and deletes it again.
#include <string>
#include <vector>

#include "engine/EngineContext.h"

namespace cofrix::engine {

// eventPasses: rounds of pending window events processed after the run, before the file
// is deleted.
void RunAccessBatch(EngineContext& context, const std::vector<std::wstring>& lines,
                    const std::wstring& target, int eventPasses = 0);

// The command line that runs the batch on the target. A target holding a percent sign
// reaches cmd through the variable kBatchTargetVariable of the child's environment
// instead, since cmd would expand a variable named inside it. The name is not one of the
// COFRIX_ variables, which are the outside interface that the Windows program never reads.
std::wstring AccessBatchCommand(const std::wstring& tempFolder, const std::wstring& target);
inline const std::wstring kBatchTargetVariable = L"DP_TARGET";

}  // namespace cofrix::engine
