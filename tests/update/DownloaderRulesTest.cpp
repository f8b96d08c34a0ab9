// The downloader's own rules, fed by a scripted port: the percentage, when a read counts as
// complete, and what happens to the destination.
#include "update/Downloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/FakeClock.h"
#include "support/FakeSystemInfo.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/WindowsPath.h"

namespace cofrix::update {
namespace {

struct Step {
  uint64_t bytesRead = 0;
  uint64_t bytesExpected = 0;
  bool completes = false;
  bool succeeded = true;
};

// Delivers one scripted step per poll; the data file is made when the read starts.
class ScriptedHttp : public platform::HttpDownloads {
 public:
  explicit ScriptedHttp(platform::FileSystem& fileSystem) : files(fileSystem) {}

  bool Start(const std::wstring&, const std::wstring& folder, const std::wstring& id,
             platform::HttpEvents& sink) override {
    file = folder + L"\\scripted.tmp";
    files.WriteAll(file, "new");
    readId = id;
    events = &sink;
    next = 0;
    return true;
  }
  void Cancel(const std::wstring& id) override { cancelled.push_back(id); }
  void Poll(int) override {
    if (next >= steps.size()) return;
    const Step step = steps[next++];
    if (step.completes) {
      events->OnCompleted(file, step.bytesRead, step.succeeded, readId);
    } else {
      events->OnProgress(step.bytesRead, step.bytesExpected, readId);
    }
  }

  std::vector<Step> steps;
  std::vector<std::wstring> cancelled;

 private:
  platform::FileSystem& files;
  platform::HttpEvents* events = nullptr;
  std::wstring file;
  std::wstring readId;
  size_t next = 0;
};

class NoProgress : public ProgressValue {
 public:
  void SetValue(int) override {}
};

struct RuleCase {
  const char* name;
  std::vector<Step> steps;
  int percent;
  int16_t status;
  std::string destinationAfter;
};

TEST(DownloaderRules, ACompletionCountsOnlyAfterEveryAnnouncedByte) {
  const Step done{0, 0, true, true};
  const RuleCase cases[] = {
      {"all bytes", {{100, 100}, done}, 100, read_status::kComplete, "new"},
      {"half", {{50, 100}, done}, 50, read_status::kFailed, "new"},
      {"12.5 rounds to the even 12", {{1, 8}, done}, 12, read_status::kFailed, "new"},
      {"37.5 rounds to the even 38", {{3, 8}, done}, 38, read_status::kFailed, "new"},
      {"size not announced", {{100, 0}, done}, 0, read_status::kFailed, "new"},
      {"no bytes yet keeps the last percentage", {{50, 100}, {0, 100}, done}, 50,
       read_status::kFailed, "new"},
      {"a broken read leaves the old file", {{100, 100}, {0, 0, true, false}}, 100,
       read_status::kFailed, "old"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    test::TestRegistry registry;
    system::clsRegistryAccess registryAccess(registry.registry(), platform::HostPlatform().files);
    test::FakeSystemInfo system;
    platform::FileSystem& files = platform::HostPlatform().files;
    ScriptedHttp http(files);
    http.steps = c.steps;
    test::FakeClock clock;
    DL control({http, files, system, registryAccess, clock, platform::HostPlatform().events,
                platform::HostPlatform().work});
    const std::wstring destination = test::WindowsPathOf(temp.path()) + L"\\Cofrix.exe";
    files.WriteAll(destination, "old");
    NoProgress progress;
    EXPECT_EQ(control.Download(L"https://h/setup.exe", destination, progress), c.status);
    EXPECT_EQ(control.DownloadPercent(), c.percent);
    EXPECT_EQ(files.ReadAll(destination).value_or("missing"), c.destinationAfter);
    EXPECT_FALSE(files.Exists(test::WindowsPathOf(temp.path()) + L"\\scripted.tmp"));
    EXPECT_FALSE(files.Exists(destination + L".old1"));
  }
}

TEST(DownloaderRules, ATimeOutCancelsTheReadAndIgnoresItsLateEvents) {
  test::TempFolder temp;
  test::TestRegistry registry;
  system::clsRegistryAccess registryAccess(registry.registry(), platform::HostPlatform().files);
  test::FakeSystemInfo system;
  platform::FileSystem& files = platform::HostPlatform().files;
  ScriptedHttp http(files);
  test::FakeClock clock(0, 1);  // a second per pass over events
  DL control({http, files, system, registryAccess, clock, clock, platform::HostPlatform().work});
  const std::wstring destination = test::WindowsPathOf(temp.path()) + L"\\Cofrix.exe";
  NoProgress progress;

  EXPECT_EQ(control.Download(L"https://h/setup.exe", destination, progress, L"Id", 30),
            read_status::kFailed);
  EXPECT_EQ(clock.now, 31);
  EXPECT_EQ(http.cancelled, std::vector<std::wstring>{L"Id"});
  EXPECT_TRUE(control.TimedOutMark());

  // A completion the port still delivers after the time-out moves nothing.
  platform::HttpEvents& events = control;
  events.OnProgress(100, 100, L"Id");
  events.OnCompleted(test::WindowsPathOf(temp.path()) + L"\\scripted.tmp", 100, true, L"Id");
  EXPECT_FALSE(files.Exists(destination));
  EXPECT_FALSE(files.Exists(test::WindowsPathOf(temp.path()) + L"\\scripted.tmp"));
  EXPECT_EQ(control.DownloadPercent(), 0);
}

}  // namespace
}  // namespace cofrix::update
