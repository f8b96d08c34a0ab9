#pragma once
// The Linux tests' waits on other processes, each with a time limit: a test whose child,
// pipe or FIFO never delivers fails saying what it waited for instead of hanging the suite.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace cofrix::test {

// Generous for a program run under the sanitizers on a busy machine.
inline constexpr std::chrono::milliseconds kWaitLimit = std::chrono::minutes(2);

// The child's wait status; nothing when it had not ended within the limit, in which case it
// has been killed and reaped.
std::optional<int> WaitForChild(pid_t child, std::chrono::milliseconds limit = kWaitLimit);

// Everything written to the descriptor until its last writer closed it; nothing when that
// had not happened within the limit.
std::optional<std::string> ReadUntilClosed(int fd, std::chrono::milliseconds limit = kWaitLimit);

// What a writer, started apart from the test, writes into a FIFO before closing it; nothing
// when no writer had come and gone within the limit.
std::optional<std::string> ReadFromFifo(const std::filesystem::path& fifo,
                                        std::chrono::milliseconds limit = kWaitLimit);

}  // namespace cofrix::test
