#include "platform/win32/ChildEnvironment.h"

#include <algorithm>

#include "platform/Text.h"
#include "platform/win32/KnownFolders.h"

namespace cofrix::platform::win32 {
namespace {

std::vector<EnvironmentVariable> SystemVariables() {
  const std::wstring system = SystemFolder();
  const std::wstring windows = WindowsFolder();
  return {
      {L"ComSpec", system + L"\\cmd.exe"},
      {L"PATH", system + L";" + windows + L";" + ProgramFolder()},
      {L"SystemDrive", windows.substr(0, 2)},
      {L"SystemRoot", windows},
      {L"windir", windows},
  };
}

}  // namespace

std::wstring ChildEnvironmentBlock(const std::vector<EnvironmentVariable>& passed) {
  std::vector<EnvironmentVariable> variables = SystemVariables();
  for (const EnvironmentVariable& variable : passed) {
    const std::wstring key = ToUpper(variable.name);
    std::erase_if(variables,
                  [&](const EnvironmentVariable& own) { return ToUpper(own.name) == key; });
    variables.push_back(variable);
  }
  std::stable_sort(variables.begin(), variables.end(),
                   [](const EnvironmentVariable& left, const EnvironmentVariable& right) {
                     return ToUpper(left.name) < ToUpper(right.name);
                   });
  std::wstring block;
  for (const EnvironmentVariable& variable : variables) {
    block += variable.name + L"=" + variable.value + L'\0';
  }
  return block + L'\0';
}

}  // namespace cofrix::platform::win32
