#include "fileacl/Tool.h"

#include "fileacl/Apply.h"
#include "fileacl/Request.h"

namespace cofrix::fileacl {

ToolOutcome RunTool(const std::vector<std::wstring>& arguments) {
  ParsedRequest parsed = ParseArguments(arguments);
  if (!parsed.request) return {kExitBadUsage, L"fileacl: " + parsed.error};
  ApplyResult result = ApplyRequest(*parsed.request);
  if (!result.done) return {kExitFailed, L"fileacl: " + result.error};
  return {};
}

}  // namespace cofrix::fileacl
