// Times the real program from its start to its end on a request whose password prompt is
// shown and closed at once (the headless renderer with no answers), side by side with a
// program that only starts and exits, the two run in turn. Prints the medians in
// milliseconds, of the time that passed and of the processor time the child used (which a
// busy machine stretches less): "program-ms floor-ms program-cpu-ms floor-cpu-ms".
//
//   startup_bench <cofrix> <floor> <scratch folder> <runs>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "password/SettingsStore.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/SqliteRegistry.h"
#include "system/RegistryAccess.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
  double elapsedMs = -1;  // negative when the child did not end well
  double cpuMs = 0;
};

double Milliseconds(const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; }

Timing TimedRun(const std::vector<std::string>& arguments, std::vector<std::string>& environment) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

  const auto start = Clock::now();
  pid_t child = 0;
  int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  int status = 0;
  rusage usage{};
  if (failed == 0) wait4(child, &status, 0, &usage);
  const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return {elapsed, Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime)};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: startup_bench <cofrix> <floor> <scratch folder> <runs>\n");
    return 2;
  }
  const std::string program = argv[1];
  const std::string floor = argv[2];
  const std::string scratch = argv[3];
  const int runs = std::atoi(argv[4]);

  // A drive C with one folder, and a stored password so that the prompt is what is shown.
  const std::string driveC = scratch + "/c";
  const std::string registry = scratch + "/registry";
  mkdir(driveC.c_str(), 0755);
  mkdir((driveC + "/Fotos").c_str(), 0755);
  mkdir(registry.c_str(), 0755);
  {
    cofrix::platform::posix::SqliteRegistry hive(registry);
    cofrix::platform::posix::PosixFileSystem files;
    cofrix::system::clsRegistryAccess access(hive, files);
    cofrix::password::SavePassword(access, L"segredo");
  }

  std::vector<std::string> environment = {
      "COFRIX_UI=headless",
      "COFRIX_DRIVE_C=" + driveC,
      "COFRIX_REGISTRY=" + registry,
      "COFRIX_OPENER=true",
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string(*entry).rfind("COFRIX_", 0) != 0) environment.emplace_back(*entry);
  }

  std::vector<double> elapsed[2];  // the program's, then the floor's
  std::vector<double> cpu[2];
  for (int run = 0; run < runs; ++run) {
    // Alternate the order so that neither side always runs right after the other.
    for (bool isProgram : {run % 2 == 0, run % 2 != 0}) {
      const Timing timing = isProgram ? TimedRun({program, "(D)C:\\Fotos"}, environment)
                                      : TimedRun({floor}, environment);
      if (timing.elapsedMs < 0) {
        std::fprintf(stderr, "%s did not end well\n", isProgram ? "the program" : "the floor");
        return 1;
      }
      elapsed[isProgram ? 0 : 1].push_back(timing.elapsedMs);
      cpu[isProgram ? 0 : 1].push_back(timing.cpuMs);
    }
  }
  std::printf("%.3f %.3f %.3f %.3f\n", Median(elapsed[0]), Median(elapsed[1]), Median(cpu[0]),
              Median(cpu[1]));
  return 0;
}
