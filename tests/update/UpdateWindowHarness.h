#pragma once
// The About and update installer windows on a headless desktop, with a real downloader
// against a server on loopback, a scratch TEMP folder and work root, the test signing key
// and a shell and process end that only record what they were asked.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/Platform.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeWorkFolders.h"
#include "support/HostPaths.h"
#include "support/LoopbackServer.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/WindowsPath.h"
#include "system/RegistryAccess.h"
#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"
#include "update/SignatureVectors.h"
#include "update/UpdateWindowContext.h"

namespace cofrix::test {

// The desktop's virtual clock with each of its milliseconds taken as a second, so that a
// wait of half a minute costs some thirty passes. Kept apart from FakeClock because its time
// is the desktop's own, which the desktop's event loop moves.
class SecondsPerPassClock : public platform::Clock {
 public:
  explicit SecondsPerPassClock(forms::Desktop& desktop) : desktop_(desktop) {}
  double Seconds() override { return desktop_.Seconds() * 1000; }

 private:
  forms::Desktop& desktop_;
};

class UpdateWindowHarness {
 public:
  UpdateWindowHarness()
      : registryAccess(testRegistry.registry(), platform::HostPlatform().files) {
    system.environment[L"TEMP"] = WindowsPathOf(temp.path());
  }

  // The public key installers must be signed with.
  void UseKey(const std::string& pem) { publicKey = pem; }

  update::UpdateWindowContext Context(platform::Clock* clock = nullptr,
                                      platform::EventPump* events = nullptr) {
    return {{*http, files != nullptr ? *files : platform::HostPlatform().files, system,
             registryAccess,
             clock != nullptr ? *clock : desktop.clock(),
             events != nullptr ? *events : desktop.events(), work},
            shell,
            {server.Url(""), publicKey},
            {1, 5, 0},
            L"Cofrix",
            [this](int exitCode) {
              endedWith = exitCode;
              if (onEnd) onEnd();
            }};
  }

  // An installer and its signature as the maker publishes them.
  void PublishInstaller(const std::string& path, const std::string& installer) {
    server.Serve(path, Ok(installer));
    server.Serve(path + ".sig", Ok(vectors::FromHex(vectors::kSignatures[0])));
  }

  std::vector<std::wstring> Messages() const {
    std::vector<std::wstring> texts;
    for (const forms::TranscriptRecord& record : renderer.transcript()) {
      if (record.kind == forms::TranscriptRecord::Kind::Message) texts.push_back(record.text);
    }
    return texts;
  }

  // Every file and folder in a folder and in its folders.
  static std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      names.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
    }
    return names;
  }
  std::vector<std::string> FilesInTemp() const { return FilesIn(temp.path()); }
  std::vector<std::string> FilesInWork() const { return FilesIn(workRoot.path()); }

  TempFolder temp;
  TempFolder workRoot;
  FakeWorkFolders work{platform::HostPlatform().files, WindowsPathOf(workRoot.path())};
  std::string publicKey = vectors::kPublicKey;
  TestRegistry testRegistry;
  system::clsRegistryAccess registryAccess;
  FakeSystemInfo system;
  std::unique_ptr<platform::HttpDownloads> http = platform::CreateHttpDownloads();
  LoopbackServer server;
  RecordingShell shell;
  forms::HeadlessRenderer renderer;
  forms::Desktop desktop{renderer};
  std::optional<int> endedWith;
  // What stands for the end of the process in a test, which goes on afterwards.
  std::function<void()> onEnd;
  // The file system the windows use, when not the real one.
  platform::FileSystem* files = nullptr;
};

}  // namespace cofrix::test
