#include "renderers/tty/Terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace cofrix::renderers::tty {

namespace {

constexpr int kStopSignals[3] = {SIGINT, SIGTERM, SIGHUP};

// What the handler needs, set before it is installed and cleared after it is removed.
volatile sig_atomic_t gInterrupted = 0;
int gInput = -1;
int gWake = -1;
termios gUserMode{};
bool gHaveUserMode = false;
bool gInUse = false;

void OnStopSignal(int) {
  const int saved = errno;
  // tcsetattr and write are safe in a handler.
  if (gHaveUserMode) tcsetattr(gInput, TCSANOW, &gUserMode);
  gInterrupted = 1;
  if (gWake >= 0) {
    ssize_t ignored = write(gWake, "!", 1);
    (void)ignored;
  }
  errno = saved;
}

// Keeps the stop signals away while the mode changes, so that a signal cannot give the
// terminal back just before the change takes it again.
class StopSignalsHeld {
 public:
  StopSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : kStopSignals) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~StopSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

Terminal::Terminal(int input) : input_(input) {
  if (gInUse) {
    std::fprintf(stderr, "a second terminal renderer was made while one is in use\n");
    std::abort();
  }
  gInUse = true;
  gInterrupted = 0;
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  {
    StopSignalsHeld held;
    isTerminal_ = tcgetattr(input_, &gUserMode) == 0;
    gHaveUserMode = isTerminal_;
    gInput = input_;
    gWake = wake_[1];
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &action, &previous_[i]);
}

Terminal::~Terminal() {
  GiveBack();
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &previous_[i], nullptr);
  {
    StopSignalsHeld held;
    gHaveUserMode = false;
    gInput = -1;
    gWake = -1;
  }
  for (int fd : wake_) {
    if (fd >= 0) close(fd);
  }
  gInUse = false;
}

bool Terminal::Interrupted() const { return gInterrupted != 0; }

void Terminal::TakeKeys() {
  if (!isTerminal_ || takingKeys_) return;
  StopSignalsHeld held;
  if (gInterrupted) return;
  termios keys = gUserMode;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  if (tcsetattr(input_, TCSANOW, &keys) == 0) takingKeys_ = true;
}

void Terminal::GiveBack() {
  if (!takingKeys_) return;
  StopSignalsHeld held;
  tcsetattr(input_, TCSANOW, &gUserMode);
  takingKeys_ = false;
}

}  // namespace cofrix::renderers::tty
