#include "support/posix/TerminalSession.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "support/posix/BoundedWaits.h"

namespace cofrix::test {

TerminalSession::TerminalSession(const std::filesystem::path& program,
                                 const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment,
                                 const std::filesystem::path& folder) {
  if (openpty(&user_, &terminal_, nullptr, nullptr, nullptr) != 0) return;
  fcntl(user_, F_SETFD, FD_CLOEXEC);
  fcntl(terminal_, F_SETFD, FD_CLOEXEC);
  tcgetattr(terminal_, &start_);
  // Everything the child needs is made before the fork: after it, only calls that are
  // safe in a copy of a process with threads.
  const std::string path = program.string();
  const std::string where = folder.string();
  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<std::string> variables = environment;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  child_ = fork();
  if (child_ == 0) {
    setsid();
    if (ioctl(terminal_, TIOCSCTTY, 0) != 0) _exit(125);
    for (int stream = 0; stream < 3; ++stream) dup2(terminal_, stream);
    if (chdir(where.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
}

TerminalSession::~TerminalSession() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (user_ >= 0) close(user_);
  if (terminal_ >= 0) close(terminal_);
}

void TerminalSession::Type(std::string_view keys) {
  while (!keys.empty()) {
    ssize_t written = write(user_, keys.data(), keys.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    keys.remove_prefix(static_cast<size_t>(written));
  }
}

void TerminalSession::ReadAvailable(int milliseconds) {
  pollfd waiting{user_, POLLIN, 0};
  if (poll(&waiting, 1, milliseconds) <= 0) return;
  char chunk[4096];
  ssize_t got = read(user_, chunk, sizeof chunk);
  if (got > 0) shown_.append(chunk, static_cast<size_t>(got));
}

testing::AssertionResult TerminalSession::Awaits(std::string_view text) {
  const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
  while (true) {
    const size_t at = shown_.find(text, consumed_);
    if (at != std::string::npos) {
      consumed_ = at + text.size();
      return testing::AssertionSuccess();
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return testing::AssertionFailure() << "the terminal did not show \"" << text
                                         << "\"; after what was awaited before it showed:\n"
                                         << shown_.substr(consumed_);
    }
    ReadAvailable(static_cast<int>(std::min<long>(left.count(), 100)));
  }
}

const std::string& TerminalSession::Shown() {
  ReadAvailable(0);
  return shown_;
}

void TerminalSession::Signal(int signal) {
  if (child_ > 0) kill(child_, signal);
}

std::optional<int> TerminalSession::Ended() {
  if (child_ <= 0) return std::nullopt;
  std::optional<int> status = WaitForChild(child_);
  child_ = -1;
  // What the program wrote last is still in the terminal.
  for (int i = 0; i < 20; ++i) ReadAvailable(0);
  return status;
}

termios TerminalSession::Mode() const {
  termios mode{};
  tcgetattr(terminal_, &mode);
  return mode;
}

std::string MenuNumber(const std::string& shown, const std::string& name) {
  const std::string entry = ") " + name + "\r\n";
  const size_t at = shown.rfind(entry);
  if (at == std::string::npos) return {};
  size_t start = at;
  while (start > 0 && shown[start - 1] >= '0' && shown[start - 1] <= '9') --start;
  return shown.substr(start, at - start);
}

}  // namespace cofrix::test
