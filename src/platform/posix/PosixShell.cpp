#include "platform/posix/PosixShell.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/posix/PathMapping.h"
#include "platform/posix/ProgramSearch.h"
#include "platform/posix/UniqueFd.h"

namespace cofrix::platform::posix {
namespace {

std::vector<std::string> OpenerWords() {
  const char* value = getenv("COFRIX_OPENER");
  std::string command = value != nullptr && *value != '\0' ? value : "xdg-open";
  std::vector<std::string> words;
  size_t start = 0;
  while ((start = command.find_first_not_of(" \t", start)) != std::string::npos) {
    size_t end = command.find_first_of(" \t", start);
    if (end == std::string::npos) end = command.size();
    words.push_back(command.substr(start, end - start));
    start = end;
  }
  return words;
}

// Starts the program through a short-lived middle process, so that the opener belongs to
// init and leaves no zombie behind, and with its standard streams on /dev/null, so that a
// file manager that stays open holds no pipe of ours. A pipe closed by the exec tells
// whether the program really started.
bool StartDetached(const std::string& program, std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  UniqueFd nullDevice(open("/dev/null", O_RDWR | O_CLOEXEC));
  int ends[2];
  if (!nullDevice || pipe2(ends, O_CLOEXEC) != 0) return false;
  UniqueFd readEnd(ends[0]);
  UniqueFd writeEnd(ends[1]);

  pid_t middle = fork();
  if (middle < 0) return false;
  if (middle == 0) {
    // A copy of a process that may have threads: only async-signal-safe calls from here.
    pid_t opener = fork();
    if (opener == 0) {
      setsid();
      for (int stream = 0; stream < 3; ++stream) dup2(nullDevice.get(), stream);
      execve(program.c_str(), argv.data(), environ);
      int failure = errno;
      ssize_t ignored = write(writeEnd.get(), &failure, sizeof failure);
      (void)ignored;
      _exit(127);
    }
    _exit(opener < 0 ? 1 : 0);
  }
  writeEnd.reset();
  int status = 0;
  while (waitpid(middle, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  int failure = 0;
  ssize_t count;
  do {
    count = read(readEnd.get(), &failure, sizeof failure);
  } while (count < 0 && errno == EINTR);
  return count == 0;
}

bool StartOpener(const std::string& argument) {
  std::vector<std::string> words = OpenerWords();
  if (words.empty()) return false;
  auto program = FindProgram(Utf8ToWide(words.front()));
  if (!program) return false;
  words.push_back(argument);
  return StartDetached(*program, words);
}

// The opener gets the host path of a Windows path.
bool OpenPath(const std::wstring& path) {
  auto host = ToHostPath(path);
  return host && StartOpener(*host);
}

}  // namespace

bool PosixShell::OpenInExplorer(const std::wstring& folder) { return OpenPath(folder); }

bool PosixShell::OpenHelp(const std::wstring& helpFile) { return OpenPath(helpFile); }

// The program runs with its user's own rights: the opener is already the user's choice.
bool PosixShell::OpenWebAddress(const std::wstring& address) {
  if (!address.starts_with(L"https://") && !address.starts_with(L"http://")) return false;
  return StartOpener(WideToUtf8(address));
}

bool PosixShell::StartHeldProgram(HeldFile& program) {
  const std::optional<std::wstring> path = program.HeldPath();
  return path && OpenPath(*path);
}

}  // namespace cofrix::platform::posix
