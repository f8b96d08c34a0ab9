// Runs the engine's protect or unprotect on a folder, as the dispatcher hands it over, and
// ends the process abruptly (no clean-up, as a kill would) right before its Nth change to
// the disk or Nth outside command. Without a crash point (or 0) it runs to the end.
//
//   engine_crash_runner protect|unprotect <folder> [crash-before-step]
#include <cstdlib>
#include <iostream>
#include <string>

#include "common/GlobalState.h"
#include "engine/Protect.h"
#include "engine/Unprotect.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "support/EngineHarness.h"
#include "system/RegistryAccess.h"

namespace cofrix::test {
namespace {

// Counts the steps that change something; ends the process before the chosen one.
class StepCounter {
 public:
  explicit StepCounter(long crashBefore) : crashBefore_(crashBefore) {}
  void Step() {
    if (++steps_ == crashBefore_) std::_Exit(86);
  }

 private:
  long crashBefore_;
  long steps_ = 0;
};

class CrashingFileSystem : public LockableFileSystem {
 public:
  CrashingFileSystem(platform::FileSystem& real, StepCounter& counter)
      : LockableFileSystem(real), counter_(counter) {}
  uint32_t Move(const std::wstring& from, const std::wstring& to) override {
    counter_.Step();
    return LockableFileSystem::Move(from, to);
  }
  // Name by name, so that a crash can fall between any two moves.
  uint32_t MoveEntries(const std::wstring& fromFolder, const std::wstring& toFolder,
                       const std::vector<std::wstring>& names) override {
    return FileSystem::MoveEntries(fromFolder, toFolder, names);
  }
  platform::ContentsMove MoveContents(const std::wstring& fromFolder, const std::wstring& toFolder,
                                      const std::vector<std::wstring>& except) override {
    return FileSystem::MoveContents(fromFolder, toFolder, except);
  }
  bool SetAttributes(const std::wstring& path, uint32_t attributes) override {
    counter_.Step();
    return LockableFileSystem::SetAttributes(path, attributes);
  }
  uint32_t CreateFolder(const std::wstring& path) override {
    counter_.Step();
    return LockableFileSystem::CreateFolder(path);
  }
  bool RemoveFolder(const std::wstring& path) override {
    counter_.Step();
    return LockableFileSystem::RemoveFolder(path);
  }
  bool RemoveFile(const std::wstring& path) override {
    counter_.Step();
    return LockableFileSystem::RemoveFile(path);
  }
  bool WriteAll(const std::wstring& path, std::string_view bytes) override {
    counter_.Step();
    return LockableFileSystem::WriteAll(path, bytes);
  }

 private:
  StepCounter& counter_;
};

class CrashingProcesses : public platform::Processes {
 public:
  CrashingProcesses(platform::Processes& real, StepCounter& counter)
      : real_(real), counter_(counter) {}
  std::optional<int32_t> RunMinimisedAndWait(const platform::ChildStart& request) override {
    counter_.Step();
    return real_.RunMinimisedAndWait(request);
  }
  std::optional<uint32_t> RunHiddenAndWait(const platform::ChildStart& request) override {
    counter_.Step();
    return real_.RunHiddenAndWait(request);
  }

 private:
  platform::Processes& real_;
  StepCounter& counter_;
};

int Run(const std::string& verb, const std::wstring& folder, long crashBefore) {
  StepCounter counter(crashBefore);
  auto& host = platform::HostPlatform();
  CrashingFileSystem files(host.files, counter);
  CrashingProcesses processes(host.processes, counter);
  RecordingShell shell;
  FakeClock time{0, 0.001};
  FakeSystemInfo system;
  system.environment[L"TEMP"] = host.system.Environment(L"TEMP");
  system.folders[0x10] = host.system.Environment(L"TEMP");
  // fileacl lies beside this program.
  system.programDirectory = host.system.ProgramDirectory();
  platform::Platform platform{files, host.volumes, processes, system,
                              shell, host.registry, time,     time, host.work};
  common::GlobalState state;
  state.EveryoneGroup = L"Todos";
  state.EveryoneGroupAlt = L"Everyone";
  state.AccessPassword = L"verifier";
  RecordingMessages messages;
  FakeProgressWindow progress;
  system::clsRegistryAccess registry(host.registry, host.files);
  engine::EngineContext context{platform, state, messages, progress, registry};

  const bool done = verb == "protect"
                        ? engine::ProtectFolder(context, folder) == engine::ProtectOutcome::Locked
                        : engine::UnprotectFolder(context, folder);
  return done ? 0 : 1;
}

}  // namespace
}  // namespace cofrix::test

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: engine_crash_runner protect|unprotect <folder> [crash-before-step]\n";
    return 2;
  }
  const long crashBefore = argc > 3 ? std::atol(argv[3]) : 0;
  return cofrix::test::Run(argv[1], cofrix::platform::Utf8ToWide(argv[2]), crashBefore);
}
