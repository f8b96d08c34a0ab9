#pragma once
// The report "RelatLog.txt" written on the user's desktop when a protected folder could not
// be given back, so that the case can be examined later.
#include <string>

#include "engine/EngineContext.h"

namespace cofrix::engine {

void WriteFailureReport(EngineContext& context, const std::wstring& folder);

}  // namespace cofrix::engine
