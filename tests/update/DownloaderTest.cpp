// The downloader control over the real port, against a server the test runs on loopback.
#include "update/Downloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "support/FakeClock.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeWorkFolders.h"
#include "support/ForwardingFileSystem.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/WindowsPath.h"
#include "support/LoopbackServer.h"

namespace cofrix::update {
namespace {

namespace fs = std::filesystem;

class RecordingProgress : public ProgressValue {
 public:
  void SetValue(int value) override { values.push_back(value); }
  std::vector<int> values;
};

std::string ReadHostFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteHostFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class DownloaderTest : public testing::Test {
 protected:
  DownloaderTest()
      : registryAccess(testRegistry.registry(), platform::HostPlatform().files) {
    system.environment[L"TEMP"] = test::WindowsPathOf(temp.path());
  }

  DL MakeControl(platform::Clock& clock) {
    return DL({*http, platform::HostPlatform().files, system, registryAccess, clock, time, work});
  }

  static std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  std::vector<std::string> FilesInTemp() const { return FilesIn(temp.path()); }

  // A cancelled read's file goes once its network call returns; the port waits for that.
  void ExpectNothingLeftOnceTheServerLetsGo() {
    server.CloseHeldConnections();
    http.reset();
    EXPECT_TRUE(FilesInTemp().empty());
  }

  test::TempFolder temp;
  test::TempFolder workRoot;
  test::FakeWorkFolders work{platform::HostPlatform().files, test::WindowsPathOf(workRoot.path())};
  test::TestRegistry testRegistry;
  system::clsRegistryAccess registryAccess;
  test::FakeSystemInfo system;
  std::unique_ptr<platform::HttpDownloads> http = platform::CreateHttpDownloads();
  // The window events of a test: whatever the test wants done in each pass; and a clock
  // that moves only when the test moves it.
  test::FakeClock time{1000};
  test::LoopbackServer server;
};

struct TextCase {
  const char* name;
  test::Reply reply;
  std::wstring expected;
};

TEST_F(DownloaderTest, GetConteudoEndsEveryLineWithCrLfAndLeavesNoFileBehind) {
  const TextCase cases[] = {
      {"one line", test::Ok("!*!x!*!1.6.0!*!https://h/s.exe!*!"),
       L"!*!x!*!1.6.0!*!https://h/s.exe!*!\r\n"},
      {"three lines", test::Ok("um\ndois\r\ntres\n"), L"um\r\ndois\r\ntres\r\n"},
      // A body of unannounced size ends with status 3, and its text still counts.
      {"no size", test::Unsized("!*!a!*!"), L"!*!a!*!\r\n"},
      {"error page", test::WithStatus("500 Internal Server Error", "!*!oops!*!"), L""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.Serve("/update.php?prog=Cofrix", c.reply);
    DL control = MakeControl(platform::HostPlatform().clock);
    EXPECT_EQ(control.GetConteudo(server.Url("/update.php?prog=Cofrix"), L"Id", 30), c.expected);
    EXPECT_TRUE(FilesInTemp().empty());
    EXPECT_TRUE(FilesIn(workRoot.path()).empty());
    EXPECT_FALSE(control.HasPendingRead(L"Id"));
  }
}

// A file that stands at a name and can be neither removed nor replaced, as another user's
// file in a folder with the sticky bit (/tmp).
class UnmovableFile : public test::ForwardingFileSystem {
 public:
  UnmovableFile(platform::FileSystem& inner, std::wstring file)
      : ForwardingFileSystem(inner), file_(std::move(file)) {}
  uint32_t Move(const std::wstring& from, const std::wstring& to) override {
    if (from == file_ || to == file_) return platform::error::kAccessDenied;
    return inner().Move(from, to);
  }
  bool RemoveFile(const std::wstring& path) override {
    return path != file_ && inner().RemoveFile(path);
  }

 private:
  std::wstring file_;
};

// The answer is read in a work folder of its own: what another user or program put into
// TEMP under the answer's name is never taken for the server's answer, and a work root that
// fails its check reads nothing at all.
TEST_F(DownloaderTest, TheAnswerIsNeverReadFromTemp) {
  server.Serve("/update.php", test::Ok("!*!Cofrix!*!1.5.0!*!"));
  const fs::path planted = temp.path() / "temp01.dat";
  WriteHostFile(planted, "!*!Cofrix!*!0.9.0!*!https://example.com/old.exe!*!");
  UnmovableFile files(platform::HostPlatform().files, test::WindowsPathOf(planted));
  DL control({*http, files, system, registryAccess, platform::HostPlatform().clock, time, work});
  EXPECT_EQ(control.GetConteudo(server.Url("/update.php"), L"Id", 30), L"!*!Cofrix!*!1.5.0!*!\r\n");
  EXPECT_EQ(work.asked, 1);
  EXPECT_TRUE(FilesIn(workRoot.path()).empty());

  work.fit = false;
  EXPECT_EQ(control.GetConteudo(server.Url("/update.php"), L"Id", 30), L"");
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(ReadHostFile(planted), "!*!Cofrix!*!0.9.0!*!https://example.com/old.exe!*!");
}

TEST_F(DownloaderTest, AskTheServerNotACache) {
  server.Serve("/a", test::Ok("x"));
  DL control = MakeControl(platform::HostPlatform().clock);
  control.GetConteudo(server.Url("/a"), L"Id", 30);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(server.Requests()[0].find("Cache-Control: no-cache"), std::string::npos);
}

TEST_F(DownloaderTest, ASilentServerTimesOutAndALaterRequestOnTheSameControlStillWorks) {
  server.Serve("/silent", test::Silent());
  server.Serve("/answer", test::Ok("!*!ok!*!"));
  time.onPass = [&] {
    // Time runs only once the server holds the request, so the wait is for its silence.
    if (!server.Requests().empty()) time.now += 1;
  };
  DL control = MakeControl(time);
  EXPECT_EQ(control.GetConteudo(server.Url("/silent")), L"");
  EXPECT_TRUE(control.TimedOutMark());
  EXPECT_EQ(control.ReadStatus(), read_status::kRunning);
  EXPECT_FALSE(control.HasPendingRead(L"Id"));
  // Eight seconds without data are allowed; the ninth ends it.
  EXPECT_GE(time.now, 1009);

  time.onPass = nullptr;
  EXPECT_EQ(control.GetConteudo(server.Url("/answer")), L"!*!ok!*!\r\n");
  EXPECT_FALSE(control.TimedOutMark());
  ExpectNothingLeftOnceTheServerLetsGo();
}

TEST_F(DownloaderTest, ACompleteDownloadReplacesTheDestinationAndFeedsTheProgress) {
  const std::string installer(200000, 'I');
  server.Serve("/setup.exe", test::Ok(installer));
  const fs::path destination = temp.path() / "Cofrix.exe";
  WriteHostFile(destination, "old installer");
  RecordingProgress progress;
  DL control = MakeControl(platform::HostPlatform().clock);
  EXPECT_EQ(control.Download(server.Url("/setup.exe"), test::WindowsPathOf(destination), progress,
                             L"Id", 30),
            read_status::kComplete);
  EXPECT_EQ(ReadHostFile(destination), installer);
  EXPECT_EQ(FilesInTemp(), std::vector<std::string>{"Cofrix.exe"});
  ASSERT_FALSE(progress.values.empty());
  EXPECT_EQ(control.DownloadPercent(), 100);
}

struct FailedDownloadCase {
  const char* name;
  test::Reply reply;
  int percent;
};

TEST_F(DownloaderTest, ADownloadThatDoesNotCompleteReturns3AndKeepsTheOldFile) {
  const FailedDownloadCase cases[] = {
      {"stops at 50 %", test::Partial(std::string(1000, 'x'), 500), 50},
      {"not found", test::WithStatus("404 Not Found", "missing"), 0},
      {"a redirect that leads nowhere", test::WithStatus("302 Found", "moved"), 0},
  };
  for (const FailedDownloadCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.Serve("/setup.exe", c.reply);
    const fs::path destination = temp.path() / "Cofrix.exe";
    WriteHostFile(destination, "old installer");
    RecordingProgress progress;
    DL control = MakeControl(platform::HostPlatform().clock);
    EXPECT_EQ(control.Download(server.Url("/setup.exe"), test::WindowsPathOf(destination),
                               progress, L"Id", 30),
              read_status::kFailed);
    EXPECT_EQ(control.DownloadPercent(), c.percent);
    EXPECT_EQ(ReadHostFile(destination), "old installer");
    EXPECT_EQ(FilesInTemp(), std::vector<std::string>{"Cofrix.exe"});
  }
}

// A file that stands at the destination and cannot be moved, as another user's file in a
// folder with the sticky bit (/tmp): the download must not pass for complete, which would
// leave that file to be checked and started in its place.
class UnmovableDestination : public test::ForwardingFileSystem {
 public:
  UnmovableDestination(platform::FileSystem& inner, std::wstring destination)
      : ForwardingFileSystem(inner), destination_(std::move(destination)) {}
  uint32_t Move(const std::wstring& from, const std::wstring& to) override {
    if (from == destination_ || to == destination_) return platform::error::kAccessDenied;
    return inner().Move(from, to);
  }

 private:
  std::wstring destination_;
};

TEST_F(DownloaderTest, ADestinationThatCannotBeReplacedFailsTheDownload) {
  server.Serve("/setup.exe", test::Ok("new installer"));
  const fs::path destination = temp.path() / "Cofrix.exe";
  WriteHostFile(destination, "planted");
  UnmovableDestination files(platform::HostPlatform().files, test::WindowsPathOf(destination));
  DL control({*http, files, system, registryAccess, platform::HostPlatform().clock, time, work});
  RecordingProgress progress;
  EXPECT_EQ(control.Download(server.Url("/setup.exe"), test::WindowsPathOf(destination), progress,
                             L"Id", 30),
            read_status::kFailed);
  EXPECT_EQ(control.DownloadPercent(), 100);
  EXPECT_EQ(ReadHostFile(destination), "planted");
  EXPECT_EQ(FilesInTemp(), std::vector<std::string>{"Cofrix.exe"});
}

// A read asked for from the events of a running one (a second click on "Atualizar") is
// refused at once: the running read keeps its entry and gets its answer, and the control
// serves the next read as usual.
TEST_F(DownloaderTest, AReadAskedForDuringAnotherIsRefusedAndLeavesItAlone) {
  server.Serve("/first", test::Ok("!*!first!*!"));
  server.Serve("/second", test::Ok("!*!second!*!"));
  DL control = MakeControl(platform::HostPlatform().clock);
  std::optional<std::wstring> nested;
  time.onPass = [&] {
    if (!nested) nested = control.GetConteudo(server.Url("/second"));
  };
  EXPECT_EQ(control.GetConteudo(server.Url("/first")), L"!*!first!*!\r\n");
  EXPECT_EQ(nested, L"");
  EXPECT_EQ(server.Requests().size(), 1u);

  time.onPass = nullptr;
  EXPECT_EQ(control.GetConteudo(server.Url("/second")), L"!*!second!*!\r\n");
  EXPECT_TRUE(FilesInTemp().empty());
}

TEST_F(DownloaderTest, ADownloadOfUnannouncedSizeIsKeptButNotComplete) {
  server.Serve("/setup.exe", test::Unsized("whole body"));
  const fs::path destination = temp.path() / "Cofrix.exe";
  RecordingProgress progress;
  DL control = MakeControl(platform::HostPlatform().clock);
  EXPECT_EQ(control.Download(server.Url("/setup.exe"), test::WindowsPathOf(destination), progress,
                             L"Id", 30),
            read_status::kFailed);
  EXPECT_EQ(ReadHostFile(destination), "whole body");
}

TEST_F(DownloaderTest, PlainHttpAwayFromThisMachineIsRefusedAtOnce) {
  RecordingProgress progress;
  DL control = MakeControl(platform::HostPlatform().clock);
  for (const wchar_t* url : {L"http://example.com/setup.exe", L"ftp://127.0.0.1/setup.exe",
                             L"http://127.0.0.1@example.com/setup.exe", L"file:///etc/passwd"}) {
    SCOPED_TRACE(testing::Message() << test::HostName(url));
    EXPECT_EQ(control.Download(url, test::WindowsPathOf(temp.path() / "x.exe"), progress),
              read_status::kFailed);
  }
  EXPECT_EQ(time.passes, 0);
  EXPECT_TRUE(FilesInTemp().empty());
}

TEST_F(DownloaderTest, CancellingFromAWindowEventEndsWithStatus2) {
  server.Serve("/slow", test::Silent());
  DL control = MakeControl(platform::HostPlatform().clock);
  time.onPass = [&] {
    if (!server.Requests().empty()) control.CancelDownload();
  };
  RecordingProgress progress;
  EXPECT_EQ(control.Download(server.Url("/slow"), test::WindowsPathOf(temp.path() / "x.exe"),
                             progress, L"Id", 30),
            read_status::kCancelled);
  ExpectNothingLeftOnceTheServerLetsGo();
}

TEST_F(DownloaderTest, TheFoldersComeFromTheEnvironmentOrTheShellFoldersKey) {
  const std::wstring shellFolders =
      L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  const fs::path cache = temp.path() / "cache";
  const fs::path documents = temp.path() / "docs";
  fs::create_directory(cache);
  fs::create_directory(documents);
  registryAccess.WriteString(shellFolders, L"Cache", test::WindowsPathOf(cache));
  registryAccess.WriteString(shellFolders, L"Personal", test::WindowsPathOf(documents) + L"\\");
  DL control = MakeControl(platform::HostPlatform().clock);

  EXPECT_EQ(control.PastaTemp(), test::WindowsPathOf(temp.path()) + L"\\");
  system.environment[L"TEMP"] = test::WindowsPathOf(temp.path() / "missing");
  EXPECT_EQ(control.PastaTemp(), test::WindowsPathOf(cache) + L"\\");
  system.environment.erase(L"TEMP");
  EXPECT_EQ(control.PastaTemp(), test::WindowsPathOf(cache) + L"\\");
  EXPECT_EQ(control.Meusdoc(), test::WindowsPathOf(documents) + L"\\");
}

}  // namespace
}  // namespace cofrix::update
