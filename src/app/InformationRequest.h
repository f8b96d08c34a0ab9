#pragma once
// What Linux users ask of any program before they use it: `cofrix --help` (or -h) and
// `cofrix --version`. The Linux entry answers them; the Windows command line has only the
// verbs.
#include <optional>
#include <string>
#include <vector>

namespace cofrix::app {

// The text to print when the arguments ask for the usage or the version; nothing when they
// are a request for the program.
std::optional<std::wstring> AnswerInformationRequest(const std::vector<std::string>& arguments);

}  // namespace cofrix::app
