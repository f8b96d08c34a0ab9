#pragma once
// The terminal the renderer asks on. While the renderer waits for keys the terminal gives
// them one at a time and echoes nothing (the renderer shows what it should: a "*" for each
// character of a password); at every other moment it is as the user had it. Ctrl-C, SIGTERM
// and SIGHUP give it back at once, from the signal itself, and wake the renderer, which
// then ends its input as a closed terminal would: the windows close as Esc closes them and
// the request ends as a cancel does.
#include <termios.h>

#include <csignal>

namespace cofrix::renderers::tty {

class Terminal {
 public:
  // One at a time: the signals have one terminal to give back. The descriptor stays the
  // caller's.
  explicit Terminal(int input);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // False for a pipe or a file: keys then come as they were written and nothing is echoed.
  bool IsTerminal() const { return isTerminal_; }
  // Keys one at a time without echo; nothing once a signal has asked the program to stop.
  void TakeKeys();
  // The mode the user had.
  void GiveBack();

  // Readable once a signal has asked the program to stop.
  int interruption() const { return wake_[0]; }
  bool Interrupted() const;

 private:
  int input_;
  bool isTerminal_ = false;
  bool takingKeys_ = false;
  int wake_[2] = {-1, -1};
  struct sigaction previous_[3] = {};
};

}  // namespace cofrix::renderers::tty
