#include "platform/posix/PosixProcesses.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/posix/ProgramSearch.h"
#include "platform/posix/WindowsCommandLine.h"

namespace cofrix::platform::posix {
namespace {

// The arguments go to the child as they are: Windows paths in them stay Windows paths,
// which our own tools (fileacl) read through the same drive mapping.
std::optional<pid_t> Start(const std::wstring& commandLine) {
  std::vector<std::wstring> words = SplitCommandLine(commandLine);
  if (words.empty()) return std::nullopt;
  auto program = FindProgram(words.front());
  if (!program) return std::nullopt;
  std::vector<std::string> arguments;
  for (const std::wstring& word : words) arguments.push_back(WideToUtf8(word));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, program->c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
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

std::optional<int32_t> PosixProcesses::RunMinimisedAndWait(const std::wstring& commandLine) {
  auto child = Start(commandLine);
  if (!child) return std::nullopt;
  return WaitForExit(*child);
}

std::optional<uint32_t> PosixProcesses::RunHiddenAndWait(const std::wstring& commandLine) {
  auto child = Start(commandLine);
  if (!child) return std::nullopt;
  WaitForExit(*child);
  return static_cast<uint32_t>(*child);
}

}  // namespace cofrix::platform::posix
