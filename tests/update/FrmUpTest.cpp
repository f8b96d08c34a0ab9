// The update installer window: the signed download, the installer started and the process
// ended, and each failure's message.
#include "update/FrmUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "support/ForwardingFileSystem.h"
#include "support/HeldFiles.h"
#include "update/UpdateSettings.h"
#include "update/UpdateTexts.h"
#include "update/UpdateWindowHarness.h"

namespace cofrix::update {
namespace {

std::wstring DownloadFailedMessage() {
  return std::wstring(texts::kDownloadFailed) + L"\r\r" + texts::kTryLater + MakerSite();
}

class FrmUpTest : public testing::Test, public test::UpdateWindowHarness {
 protected:
  std::string installer = test::vectors::kSigned;
};

TEST_F(FrmUpTest, TheClientAreaHoldsEveryControlWithTheBarAtTheBottom) {
  FrmUp window(desktop, Context(), server.Url("/setup.exe"));
  const forms::Form& form = window.form();
  EXPECT_EQ(form.ScaleWidth(), 307 * 15);
  EXPECT_EQ(form.ScaleHeight(), 69 * 15);
  float lowest = 0;
  for (const auto& control : form.controls()) {
    if (!control->visible) continue;
    SCOPED_TRACE(testing::Message() << control->name().name);
    EXPECT_LE(control->left + control->width, form.ScaleWidth());
    EXPECT_LE(control->top + control->height, form.ScaleHeight());
    lowest = std::max(lowest, control->top);
  }
  EXPECT_EQ(lowest, form.Find(L"ProgressBarXP1")->top);
}

// The installer is never in TEMP, where any program of the user (of any user, on Linux) may
// have put a file beforehand or swap it after the check: it goes into a new folder of its
// own in the work root, and the file started is the one verified, held against changes from
// its check until the installer has been started.
TEST_F(FrmUpTest, ACompleteSignedDownloadStartsTheVerifiedInstallerAndEndsWithCode1) {
  PublishInstaller("/setup.exe", installer);
  std::ofstream(temp.path() / "Cofrix.exe", std::ios::binary) << "planted";
  FrmUp window(desktop, Context(), server.Url("/setup.exe"));
  std::optional<bool> changeableWhenStarted;
  std::vector<std::string> filesWhenStarted;
  onEnd = [&] {
    filesWhenStarted = FilesInWork();
    for (const std::string& name : filesWhenStarted) {
      if (name.ends_with("/Cofrix.exe")) {
        changeableWhenStarted = test::OthersCanChange(workRoot.path() / name);
      }
    }
    window.form().Unload();
  };
  renderer.Feed(L"ok");
  window.Show();

  EXPECT_EQ(Messages(), std::vector<std::wstring>{
                            L"O Cofrix será fechado para que a atualização seja feita."});
  // A new folder with the installer; TEMP holds only the planted file.
  ASSERT_EQ(filesWhenStarted.size(), 2u);
  std::sort(filesWhenStarted.begin(), filesWhenStarted.end());
  const std::string folder = filesWhenStarted[0];
  EXPECT_TRUE(folder.starts_with("Cofrix-"));
  EXPECT_EQ(filesWhenStarted[1], folder + "/Cofrix.exe");
  EXPECT_EQ(FilesInTemp(), std::vector<std::string>{"Cofrix.exe"});
  EXPECT_EQ(window.InstallerPath(), test::WindowsPathOf(workRoot.path() / folder / "Cofrix.exe"));
  EXPECT_EQ(shell.startedPrograms, std::vector<std::wstring>{window.InstallerPath()});
  EXPECT_EQ(changeableWhenStarted, false);
  EXPECT_EQ(endedWith, 1);
  std::ifstream file(workRoot.path() / folder / "Cofrix.exe", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), installer);
  std::ifstream planted(temp.path() / "Cofrix.exe", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(planted), {}), "planted");
  EXPECT_EQ(window.form().caption, L" Talvex Update");
  EXPECT_EQ(window.form().Find(L"Label1")->caption, L"Talvex - Update do Cofrix");
}

// A second activation while the download runs (the window drawn again during it) starts
// nothing more: one download, one installer started.
TEST_F(FrmUpTest, ASecondActivationDuringTheDownloadStartsNoSecondOne) {
  PublishInstaller("/setup.exe", installer);
  FrmUp window(desktop, Context(), server.Url("/setup.exe"));
  size_t requestsWhenStarted = 0;
  onEnd = [&] {
    requestsWhenStarted = server.Requests().size();
    window.form().onActivate();
    window.form().Unload();
  };
  renderer.Feed(L"ok");
  window.Show();

  EXPECT_EQ(server.Requests().size(), requestsWhenStarted);
  EXPECT_EQ(shell.startedPrograms.size(), 1u);
  EXPECT_EQ(endedWith, 1);
}

// The real file system, except that when the installer is looked for after its check, its
// folder is moved away and another file put at its name, as another program could try.
class SwappedBeforeStart : public test::ForwardingFileSystem {
 public:
  SwappedBeforeStart(platform::FileSystem& inner, std::filesystem::path work)
      : ForwardingFileSystem(inner), work_(std::move(work)) {}

  bool Exists(const std::wstring& path) override {
    if (path.ends_with(L"\\Cofrix.exe") && !tried) Swap();
    return inner().Exists(path);
  }

  bool tried = false;
  bool moved = false;

 private:
  void Swap() {
    tried = true;
    for (const auto& entry : std::filesystem::directory_iterator(work_)) {
      if (!entry.path().filename().string().starts_with("Cofrix-")) continue;
      std::error_code error;
      std::filesystem::rename(entry.path(), work_ / "Movido", error);
      if (error) return;
      moved = true;
      std::filesystem::create_directory(entry.path());
      std::ofstream(entry.path() / "Cofrix.exe", std::ios::binary) << "planted";
      return;
    }
  }

  std::filesystem::path work_;
};

// What is started is the file verified, wherever it now lies: on Linux a program of the same
// user can move the folder away and put another file at the name; on Windows the held
// folder cannot be moved.
TEST_F(FrmUpTest, TheInstallerStartedIsTheFileVerifiedWhateverItsNameNowLeadsTo) {
  PublishInstaller("/setup.exe", installer);
  SwappedBeforeStart swapping(platform::HostPlatform().files, workRoot.path());
  files = &swapping;
  FrmUp window(desktop, Context(), server.Url("/setup.exe"));
  renderer.Feed(L"ok");
  window.Show();

  EXPECT_TRUE(swapping.tried);
  ASSERT_EQ(shell.startedPrograms.size(), 1u);
  EXPECT_EQ(platform::HostPlatform().files.ReadAll(shell.startedPrograms[0]), installer);
  if (swapping.moved) {
    EXPECT_EQ(shell.startedPrograms[0],
              test::WindowsPathOf(workRoot.path() / "Movido" / "Cofrix.exe"));
  }
  EXPECT_EQ(endedWith, 1);
}

// The real file system, except that no installer can be found once downloaded.
class InstallerGone : public test::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  bool Exists(const std::wstring& path) override {
    return !path.ends_with(L"\\Cofrix.exe") && inner().Exists(path);
  }
};

TEST_F(FrmUpTest, AnInstallerThatCannotBeFoundAfterTheDownloadIsReportedAndNotStarted) {
  PublishInstaller("/setup.exe", installer);
  InstallerGone gone(platform::HostPlatform().files);
  files = &gone;
  FrmUp window(desktop, Context(), server.Url("/setup.exe"));
  renderer.Feed(L"ok");
  window.Show();

  EXPECT_EQ(Messages(), std::vector<std::wstring>{std::wstring(texts::kInstallerMissing) + L"\r\r" +
                                                  texts::kTryLater + MakerSite()});
  EXPECT_TRUE(shell.startedPrograms.empty());
  EXPECT_FALSE(endedWith);
  EXPECT_FALSE(window.form().IsLoaded());
}

struct FailureCase {
  const char* name;
  std::string key;
  test::Reply installer;
};

TEST_F(FrmUpTest, AFailedDownloadSaysSoStartsNothingAndCloses) {
  const FailureCase cases[] = {
      {"signed with another key", test::vectors::kOtherPublicKey, test::Ok(installer)},
      {"changed on the way", test::vectors::kPublicKey, test::Ok(installer + "virus")},
      {"stops at 50 %", test::vectors::kPublicKey, test::Partial(installer, installer.size() / 2)},
      {"not there", test::vectors::kPublicKey, test::WithStatus("404 Not Found", "")},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    PublishInstaller("/setup.exe", installer);
    server.Serve("/setup.exe", c.installer);
    UseKey(c.key);
    FrmUp window(desktop, Context(), server.Url("/setup.exe"));
    renderer.Feed(L"ok");
    const size_t before = Messages().size();
    window.Show();

    ASSERT_EQ(Messages().size(), before + 1);
    EXPECT_EQ(Messages().back(), DownloadFailedMessage());
    EXPECT_FALSE(window.form().IsLoaded());
    EXPECT_TRUE(FilesInTemp().empty());
    EXPECT_TRUE(FilesInWork().empty());
    EXPECT_TRUE(shell.startedPrograms.empty());
    EXPECT_FALSE(endedWith);
  }
}

// A work root that fails its check is not used: the download fails before it begins.
TEST_F(FrmUpTest, AWorkRootThatIsNotFitFailsTheDownloadBeforeItBegins) {
  PublishInstaller("/setup.exe", installer);
  work.fit = false;
  FrmUp window(desktop, Context(), server.Url("/setup.exe"));
  renderer.Feed(L"ok");
  window.Show();

  EXPECT_EQ(Messages(), std::vector<std::wstring>{DownloadFailedMessage()});
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(FilesInTemp().empty());
  EXPECT_TRUE(shell.startedPrograms.empty());
  EXPECT_FALSE(endedWith);
}

TEST_F(FrmUpTest, ASilentServerIsGivenUpAfterThirtySecondsWithoutData) {
  PublishInstaller("/setup.exe", installer);
  server.Serve("/setup.exe.sig", test::Silent());
  test::SecondsPerPassClock clock(desktop);
  FrmUp window(desktop, Context(&clock), server.Url("/setup.exe"));
  renderer.Feed(L"ok");
  window.Show();
  server.CloseHeldConnections();

  EXPECT_EQ(Messages(), std::vector<std::wstring>{DownloadFailedMessage()});
  // The window gave up only after the time-out, on the desktop's virtual clock.
  const double gaveUp =
      (renderer.transcript().back().seconds - renderer.transcript().front().seconds) * 1000;
  EXPECT_GE(gaveUp, FrmUp::kTimeOutSeconds);
  EXPECT_LT(gaveUp, FrmUp::kTimeOutSeconds + 5);
  EXPECT_FALSE(endedWith);
}

}  // namespace
}  // namespace cofrix::update
