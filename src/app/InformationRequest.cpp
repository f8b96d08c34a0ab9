#include "app/InformationRequest.h"

#include "app/AppTexts.h"
#include "app/ProgramVersion.h"

namespace cofrix::app {

std::optional<std::wstring> AnswerInformationRequest(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return std::nullopt;
  if (arguments[0] == "--help" || arguments[0] == "-h") return std::wstring(texts::kUsage);
  if (arguments[0] == "--version") {
    return L"cofrix " + update::ShownVersion(kProgramVersion) + L"\n";
  }
  return std::nullopt;
}

}  // namespace cofrix::app
