#include "platform/win32/CommandLineTail.h"

namespace cofrix::platform::win32 {
namespace {

// The runtime counts every control character as a blank here, not only space and tab.
bool IsBlank(wchar_t c) { return c <= L' '; }

}  // namespace

std::wstring_view ArgumentsAfterProgramName(std::wstring_view commandLine) {
  size_t position = 0;
  bool quoted = false;
  while (position < commandLine.size() && (quoted || !IsBlank(commandLine[position]))) {
    if (commandLine[position] == L'"') quoted = !quoted;
    ++position;
  }
  while (position < commandLine.size() && IsBlank(commandLine[position])) ++position;
  return commandLine.substr(position);
}

}  // namespace cofrix::platform::win32
