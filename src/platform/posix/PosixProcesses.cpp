#include "platform/posix/PosixProcesses.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Text.h"
#include "platform/posix/HeldFolders.h"
#include "platform/posix/PathMapping.h"
#include "platform/posix/ProgramSearch.h"
#include "platform/posix/WindowsCommandLine.h"

namespace cofrix::platform::posix {
namespace {

// The system's search path, as confstr gives it ("/bin:/usr/bin").
std::string SystemSearchPath() {
  std::string path(confstr(_CS_PATH, nullptr, 0), '\0');
  confstr(_CS_PATH, path.data(), path.size());
  path.resize(path.find('\0'));
  return path;
}

// PATH (our program's folder and the system's search path), the drive mapping that our own
// tools read to find the Windows paths they are given, and the passed variables on top,
// each replacing one of the same name (names match exactly, as Linux keeps them). Nothing
// else of this process's environment.
std::vector<std::string> ChildEnvironment(const std::vector<EnvironmentVariable>& passed) {
  std::vector<std::pair<std::string, std::string>> variables;
  const std::optional<std::string> own = ProgramHostFolder();
  variables.emplace_back("PATH", (own ? *own + ":" : std::string()) + SystemSearchPath());
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || !text.starts_with("COFRIX_DRIVE_")) continue;
    variables.emplace_back(text.substr(0, equals), text.substr(equals + 1));
  }
  for (const EnvironmentVariable& variable : passed) {
    const std::string name = WideToUtf8(variable.name);
    std::erase_if(variables, [&](const auto& known) { return known.first == name; });
    variables.emplace_back(name, WideToUtf8(variable.value));
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
  return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A path below a folder this process holds reaches the child through the held descriptor:
// another program of the user may have put a link in the folder's place, which the child
// would otherwise follow (on Windows nobody can while the folder is held).
std::string ChildArgument(const std::wstring& word) {
  const bool absolute = word.size() >= 3 && word[1] == L':' && word[2] == L'\\';
  if (!absolute) return WideToUtf8(word);
  auto host = ToHostPath(word);
  if (!host) return WideToUtf8(word);
  const std::string routed = RouteThroughHeldForChild(*host);
  return routed == *host ? WideToUtf8(word) : WideToUtf8(ToWindowsPath(routed));
}

// The arguments go to the child as they are: Windows paths in them stay Windows paths,
// which our own tools (fileacl) read through the same drive mapping. The child starts in
// "/", so that no folder of anyone's choice is its current one.
std::optional<pid_t> Start(const ChildStart& request) {
  std::vector<std::wstring> words = SplitCommandLine(request.commandLine);
  if (words.empty()) return std::nullopt;
  auto program = ProgramAtPath(words.front());
  if (!program) return std::nullopt;
  std::vector<std::string> arguments;
  for (const std::wstring& word : words) arguments.push_back(ChildArgument(word));
  std::vector<std::string> environment = ChildEnvironment(request.addedEnvironment);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
  pid_t child = 0;
  const bool started = posix_spawn_file_actions_addchdir_np(&actions, "/") == 0 &&
                       posix_spawn(&child, program->c_str(), &actions, nullptr, argv.data(),
                                   envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return std::nullopt;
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
