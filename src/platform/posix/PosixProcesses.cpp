#include "platform/posix/PosixProcesses.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"
#include "platform/posix/ProgramSearch.h"
#include "platform/posix/WindowsCommandLine.h"

namespace cofrix::platform::posix {
namespace {

// This process's "NAME=value" entries with the additions on top; names match exactly, as
// Linux keeps them.
std::vector<std::string> ChildEnvironment(const std::vector<EnvironmentVariable>& added) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    const bool replaced = std::any_of(added.begin(), added.end(), [&](const auto& variable) {
      return WideToUtf8(variable.name) == name;
    });
    if (!replaced) entries.emplace_back(text);
  }
  for (const EnvironmentVariable& variable : added) {
    entries.push_back(WideToUtf8(variable.name) + "=" + WideToUtf8(variable.value));
  }
  return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The arguments go to the child as they are: Windows paths in them stay Windows paths,
// which our own tools (fileacl) read through the same drive mapping.
std::optional<pid_t> Start(const ChildStart& request) {
  std::vector<std::wstring> words = SplitCommandLine(request.commandLine);
  if (words.empty()) return std::nullopt;
  auto program = FindProgram(words.front());
  if (!program) return std::nullopt;
  std::vector<std::string> arguments;
  for (const std::wstring& word : words) arguments.push_back(WideToUtf8(word));
  std::vector<std::string> environment = ChildEnvironment(request.addedEnvironment);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  pid_t child = 0;
  if (posix_spawn(&child, program->c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
    return std::nullopt;
  }
  return child;
}

std::optional<int32_t> WaitForExit(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace

std::optional<int32_t> PosixProcesses::RunMinimisedAndWait(const ChildStart& request) {
  auto child = Start(request);
  if (!child) return std::nullopt;
  return WaitForExit(*child);
}

std::optional<uint32_t> PosixProcesses::RunHiddenAndWait(const ChildStart& request) {
  auto child = Start(request);
  if (!child) return std::nullopt;
  WaitForExit(*child);
  return static_cast<uint32_t>(*child);
}

}  // namespace cofrix::platform::posix
