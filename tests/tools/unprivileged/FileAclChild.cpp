#include "FileAclChild.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "support/posix/BoundedWaits.h"

extern char** environ;

namespace cofrix::test {
namespace {

std::string FileAclPath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "fileacl").string();
}

std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildOutcome RunFileAcl(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> argv{FileAclPath()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = extraEnvironment;
  for (char** entry = environ; *entry; ++entry) {
    std::string_view inherited(*entry);
    bool replaced = std::any_of(envp.begin(), envp.end(), [&](const std::string& extra) {
      return inherited.substr(0, inherited.find('=') + 1) == extra.substr(0, extra.find('=') + 1);
    });
    if (!replaced) envp.emplace_back(inherited);
  }

  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t child = 0;
  auto argvPointers = NullTerminated(argv);
  auto envPointers = NullTerminated(envp);
  int spawned = posix_spawn(&child, argv[0].c_str(), &actions, nullptr, argvPointers.data(),
                            envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  ChildOutcome outcome;
  if (spawned != 0) {
    close(pipeEnds[0]);
    return outcome;
  }
  const std::optional<std::string> standardError = ReadUntilClosed(pipeEnds[0]);
  close(pipeEnds[0]);
  // A child that keeps its output open past the limit is not waited for again.
  const std::optional<int> status =
      WaitForChild(child, standardError ? kWaitLimit : std::chrono::milliseconds(0));
  if (!standardError || !status) {
    ADD_FAILURE() << "fileacl did not end within " << kWaitLimit.count() << " ms";
    return outcome;
  }
  outcome.standardError = *standardError;
  if (WIFEXITED(*status)) outcome.exitCode = WEXITSTATUS(*status);
  return outcome;
}

}  // namespace cofrix::test
