#pragma once
// A program in a pseudo-terminal of its own, as a person at a terminal runs it: the test
// types keys at one end and reads what the terminal shows, and can look at the terminal's
// mode while the program runs and after it has ended. Nothing of the test's own terminal is
// needed, so it runs in CI without one.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cofrix::test {

class TerminalSession {
 public:
  // Starts the program in `folder` with those arguments and only that environment
  // (NAME=value), the pseudo-terminal as its controlling terminal and standard streams.
  TerminalSession(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::filesystem::path& folder);
  // A program still running then is killed.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool Started() const { return child_ > 0; }

  // Keys as the terminal sends them: "\r" for Enter, "\x1b" for Esc, "\x03" for Ctrl-C.
  void Type(std::string_view keys);
  // Reads what the terminal shows until the text appears after what earlier calls
  // consumed, within the tests' time limit; the failure shows what came instead.
  testing::AssertionResult Awaits(std::string_view text);
  // Everything the terminal has shown so far.
  const std::string& Shown();
  void Signal(int signal);
  // The program's wait status once it has ended within the tests' time limit (it is
  // killed otherwise).
  std::optional<int> Ended();
  // The terminal's mode now.
  termios Mode() const;
  // The terminal's mode before the program started: read after the start, the program may
  // already have changed it.
  const termios& ModeAtStart() const { return start_; }

 private:
  void ReadAvailable(int milliseconds);

  int user_ = -1;      // the end the test types at
  int terminal_ = -1;  // the program's end, held open so that its mode stays readable
  pid_t child_ = -1;
  termios start_{};
  std::string shown_;
  size_t consumed_ = 0;  // what Awaits has already matched
};

// The number before ") NAME" in a menu the terminal shows, as text ("7"), or empty.
std::string MenuNumber(const std::string& shown, const std::string& name);

}  // namespace cofrix::test
