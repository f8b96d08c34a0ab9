#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/Sound.h"
#include "platform/Text.h"
#include "platform/posix/ProgramSearch.h"

namespace cofrix::platform {
namespace {

// Linux has no system sound call: the file goes to ALSA's "aplay" when it is installed,
// found as any other program is, and without it nothing plays and the result is false.
// The player is started detached, in a session of its own, so that the sound neither
// holds the program back nor outlives it as a zombie: a short-lived middle process starts
// it and reports whether it could.
class PosixSound final : public Sound {
 public:
  bool PlayProgramSound(const std::wstring& fileName) override {
    auto folder = posix::ProgramHostFolder();
    auto player = posix::FindProgram(L"aplay");
    if (!folder || !player) return false;
    std::string file = *folder + "/" + WideToUtf8(fileName);
    if (access(file.c_str(), R_OK) != 0) return false;

    pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) _exit(StartPlayer(*player, file) ? 0 : 1);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
      if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  static bool StartPlayer(const std::string& player, std::string file) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = player;
    std::string quiet = "-q";
    char* argv[] = {program.data(), quiet.data(), file.data(), nullptr};
    pid_t child = 0;
    bool started = posix_spawn(&child, player.c_str(), &actions, &attributes, argv, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started;
  }
};

}  // namespace

Sound& HostSound() {
  static PosixSound sound;
  return sound;
}

}  // namespace cofrix::platform
