#include "support/posix/BoundedWaits.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace cofrix::test {
namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Reads until the writers are gone. A FIFO read end opened without blocking reads as ended
// before any writer came, so the end counts only once poll has reported the hang-up.
std::optional<std::string> ReadUntilHangUp(int fd, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  std::string text;
  for (;;) {
    pollfd waiting{fd, POLLIN, 0};
    int ready = poll(&waiting, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char buffer[4096];
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
      text.append(buffer, static_cast<size_t>(count));
    } else if (count == 0 && (waiting.revents & POLLHUP) != 0) {
      return text;
    } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
      return std::nullopt;
    }
  }
}

}  // namespace

std::optional<int> WaitForChild(pid_t child, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) return status;
    if (ended < 0 && errno != EINTR) return std::nullopt;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return std::nullopt;
}

std::optional<std::string> ReadUntilClosed(int fd, std::chrono::milliseconds limit) {
  return ReadUntilHangUp(fd, limit);
}

std::optional<std::string> ReadFromFifo(const std::filesystem::path& fifo,
                                        std::chrono::milliseconds limit) {
  int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  auto text = ReadUntilHangUp(fd, limit);
  close(fd);
  return text;
}

}  // namespace cofrix::test
