// A whole protect request as the user lives it, on the real program's parts: the password
// prompt on the headless renderer with the password typed, then the engine on a folder of N
// entries with the real fileacl, until the folder is locked. Times from the Enter that
// confirms the password to the end, and its parts: the key derivation (the prompt's check),
// the outside commands (each child from its start to its end) and the engine (the rest).
// Prints "total-ms derivation-ms engine-ms commands-ms command-count".
//
//   request_bench <folder> <entries>   (as an ordinary user, so that the lock holds)
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ProcessCommand.h"
#include "app/Startup.h"
#include "common/GlobalState.h"
#include "engine/EngineContext.h"
#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"
#include "password/FrmSenha.h"
#include "password/PasswordVerifier.h"
#include "platform/Platform.h"
#include "platform/Sound.h"
#include "platform/Text.h"
#include "platform/posix/PathMapping.h"
#include "system/RegistryAccess.h"
#include "ui/FrmProgress.h"

namespace {

using namespace cofrix;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The prompt as the program shows it; the typing is scripted, so its time is the check's.
class TimedPrompt final : public forms::PasswordPrompt {
 public:
  explicit TimedPrompt(forms::PasswordPrompt& inner) : inner_(inner) {}
  bool Show(forms::PromptSkin skin) override {
    confirmed = Clock::now();
    const bool accepted = inner_.Show(skin);
    checkMs = MillisecondsSince(confirmed);
    return accepted;
  }
  Clock::time_point confirmed;
  double checkMs = 0;

 private:
  forms::PasswordPrompt& inner_;
};

class TimedProcesses final : public platform::Processes {
 public:
  explicit TimedProcesses(platform::Processes& inner) : inner_(inner) {}
  std::optional<int32_t> RunMinimisedAndWait(const platform::ChildStart& request) override {
    const auto start = Clock::now();
    auto result = inner_.RunMinimisedAndWait(request);
    Count(start);
    return result;
  }
  std::optional<uint32_t> RunHiddenAndWait(const platform::ChildStart& request) override {
    const auto start = Clock::now();
    auto result = inner_.RunHiddenAndWait(request);
    Count(start);
    return result;
  }
  double ms = 0;
  int count = 0;

 private:
  void Count(Clock::time_point start) {
    ms += MillisecondsSince(start);
    ++count;
  }
  platform::Processes& inner_;
};

void MakeEntries(const std::string& folder, long count) {
  mkdir(folder.c_str(), 0755);
  for (long i = 0; i < count; ++i) {
    FILE* file = std::fopen((folder + "/arquivo " + std::to_string(i) + ".txt").c_str(), "w");
    if (file) std::fclose(file);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: request_bench <folder> <entries>\n");
    return 2;
  }
  const std::string folderHost = argv[1];
  MakeEntries(folderHost, std::atol(argv[2]));
  const std::wstring folder = platform::posix::ToWindowsPath(folderHost);

  platform::Platform& host = platform::HostPlatform();
  system::clsRegistryAccess registry(host.registry, host.files);
  common::GlobalState& state = common::State();
  app::ReadMachineFacts(state, host);
  state.AccessPassword = password::MakePasswordVerifier(L"segredo").value_or(L"");
  const std::wstring commandLine = L"(P)" + folder;

  forms::HeadlessRenderer renderer;
  renderer.Feed(L"type segredo\nenter\n");
  forms::Desktop desktop(renderer);
  TimedProcesses processes(host.processes);
  platform::Platform port{host.files,    host.volumes,    processes,        host.system,
                          host.shell,    host.registry,   desktop.clock(), desktop.events(),
                          host.work};
  ui::FrmProgress progress(desktop, platform::HostSound());
  engine::EngineContext context{port, state, desktop, progress, registry};
  password::FrmSenha prompt(desktop, state, registry);
  TimedPrompt timedPrompt(prompt);

  app::ProcessCommand(context, timedPrompt, commandLine);
  const double totalMs = MillisecondsSince(timedPrompt.confirmed);
  struct stat info;
  const std::string locked = folderHost + platform::WideToUtf8(engine::kProtectedSuffix);
  if (stat(locked.c_str(), &info) != 0) {
    std::fprintf(stderr, "the folder was not protected\n");
    return 1;
  }
  std::printf("%.3f %.3f %.3f %.3f %d\n", totalMs, timedPrompt.checkMs,
              totalMs - timedPrompt.checkMs - processes.ms, processes.ms, processes.count);
  return 0;
}
