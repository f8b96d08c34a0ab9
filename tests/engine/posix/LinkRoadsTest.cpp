// A link that another program puts where the engine works (at the content folder's name, at
// a marked subfolder's, at the report's) is never followed: nothing of the folder it leads
// to is granted, moved or written, and a protect whose content-folder name is taken stops
// before anything is renamed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/AccessLadders.h"
#include "engine/EngineTexts.h"
#include "engine/FailureReport.h"
#include "engine/Protect.h"
#include "engine/Unprotect.h"
#include "support/EngineHarness.h"
#include "support/ForwardingFileSystem.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/TreeSnapshot.h"
#include "support/WindowsPath.h"

namespace cofrix::engine {
namespace {

namespace fs = std::filesystem;

class LinkRoads : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(plainPath);
    std::ofstream(plainPath / "nota.txt") << "da pasta";
    fs::create_directories(witness);
    std::ofstream(witness / "alheio.txt") << "de outra pasta";
    witnessBefore = test::TreeSnapshot::Of(witness);
    h.system.folders[0x10] = test::WindowsPathOf(desktop);
    h.system.environment[L"TEMP"] = test::WindowsPathOf(tmp.path());
    h.SimulateFileacl();
  }

  void ProtectWithALinkPutAt(const fs::path& at);

  // True when a command named the path or a path inside it.
  bool CommandNamed(const fs::path& path) const {
    const std::wstring named = test::WindowsPathOf(path);
    for (const auto& call : h.processes.calls) {
      if (call.commandLine.find(named) != std::wstring::npos) return true;
    }
    return false;
  }

  test::TempFolder tmp;
  test::EngineHarness h;
  const fs::path plainPath = tmp.path() / "Fotos";
  const fs::path protectedPath =
      tmp.path() / test::HostName(L"Fotos" + std::wstring(kProtectedSuffix));
  const fs::path contentName = test::HostName(L"Fotos" + std::wstring(kProtectedSuffix) + L"\u00A0");
  const fs::path witness = tmp.path() / "testemunha";
  const fs::path desktop = tmp.path() / "desktop";
  test::TreeSnapshot witnessBefore;
  const std::wstring plain = test::WindowsPathOf(plainPath);
  const std::wstring protectedFolder = plain + kProtectedSuffix;
};

TEST_F(LinkRoads, AProtectWhoseContentFolderNameIsTakenRenamesNothing) {
  fs::create_directory_symlink(witness, plainPath / contentName);
  EXPECT_EQ(ProtectFolder(h.context, plain), ProtectOutcome::Refused);
  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{texts::kCannotProtect});
  EXPECT_TRUE(fs::exists(plainPath / "nota.txt"));
  EXPECT_FALSE(fs::exists(protectedPath));
  EXPECT_FALSE(fs::exists(plainPath / "desktop.ini"));
  EXPECT_TRUE(h.processes.calls.empty());
  EXPECT_EQ(test::TreeSnapshot::Of(witness), witnessBefore);
}

// Puts a link to another folder at a name right before the program makes something of that
// name (a rename to it, a new folder), after every check of the name.
class LinkBeforeTheNameIsMade : public test::ForwardingFileSystem {
 public:
  LinkBeforeTheNameIsMade(platform::FileSystem& inner, fs::path at, fs::path leadsTo)
      : ForwardingFileSystem(inner), at_(std::move(at)), leadsTo_(std::move(leadsTo)) {}
  uint32_t Move(const std::wstring& from, const std::wstring& to) override {
    PlantAt(to);
    return inner().Move(from, to);
  }
  uint32_t CreateFolder(const std::wstring& path) override {
    PlantAt(path);
    return inner().CreateFolder(path);
  }

 private:
  void PlantAt(const std::wstring& path) {
    if (path == test::WindowsPathOf(at_)) fs::create_directory_symlink(leadsTo_, at_);
  }

  fs::path at_;
  fs::path leadsTo_;
};

// A link put at a name right before the program makes it refuses the protect: nothing of
// the folder it leads to is marked, moved or locked, and the folder keeps its plain name.
void LinkRoads::ProtectWithALinkPutAt(const fs::path& at) {
  LinkBeforeTheNameIsMade files(h.files, at, witness);
  platform::Platform port{files,   h.host.volumes,   h.processes, h.system,
                          h.shell, h.scopedRegistry, h.time,      h.time, h.work};
  EngineContext context{port, h.state, h.messages, h.progress, h.registry};
  EXPECT_EQ(ProtectFolder(context, plain), ProtectOutcome::Refused);
  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{texts::kCannotProtect});
  EXPECT_FALSE(CommandNamed(at));
  EXPECT_EQ(test::TreeSnapshot::Of(witness), witnessBefore);
  EXPECT_TRUE(fs::exists(plainPath / "nota.txt"));
  EXPECT_FALSE(fs::is_directory(fs::symlink_status(protectedPath)));
}

TEST_F(LinkRoads, AProtectedNameTakenByALinkDuringTheRenameRefusesTheProtect) {
  ProtectWithALinkPutAt(protectedPath);
}

TEST_F(LinkRoads, AContentFolderNameTakenByALinkBeforeItIsMadeRefusesTheProtect) {
  ProtectWithALinkPutAt(protectedPath / contentName);
}

TEST_F(LinkRoads, AnUnprotectNeverGrantsOrMovesThroughALinkAtTheContentFolder) {
  ASSERT_EQ(ProtectFolder(h.context, plain), ProtectOutcome::Locked);
  // Put there while the folder was locked, or on another PC before the folder came here.
  fs::rename(protectedPath / contentName, tmp.path() / "levada");
  fs::create_directory_symlink(witness, protectedPath / contentName);
  h.processes.calls.clear();

  EXPECT_FALSE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_FALSE(CommandNamed(protectedPath / contentName));
  EXPECT_FALSE(fs::exists(protectedPath / "alheio.txt"));
  EXPECT_TRUE(fs::is_symlink(protectedPath / contentName));
  EXPECT_EQ(test::TreeSnapshot::Of(witness), witnessBefore);
}

TEST_F(LinkRoads, AMarkedSubfolderThatIsALinkIsLeftAlone) {
  fs::create_directory(plainPath / test::HostName(L"dados\u00A0"));
  fs::create_directory_symlink(witness, plainPath / test::HostName(L"outros\u00A0"));
  GrantMarkedSubfolders(h.context, plain);
  EXPECT_TRUE(CommandNamed(plainPath / test::HostName(L"dados\u00A0")));
  EXPECT_FALSE(CommandNamed(plainPath / test::HostName(L"outros\u00A0")));
  EXPECT_EQ(test::TreeSnapshot::Of(witness), witnessBefore);
}

TEST_F(LinkRoads, TheReportIsMadeNewAndNeverWrittenThroughALink) {
  fs::create_directories(desktop);
  fs::create_symlink(witness / "alheio.txt", desktop / "RelatLog.txt");
  WriteFailureReport(h.context, protectedFolder);
  EXPECT_FALSE(fs::is_symlink(desktop / "RelatLog.txt"));
  EXPECT_TRUE(test::TreeSnapshot::ContentOf(desktop / "RelatLog.txt").starts_with("N"));
  EXPECT_EQ(test::TreeSnapshot::Of(witness), witnessBefore);

  // A desktop that is a link gets no report at all.
  fs::remove_all(desktop);
  fs::create_directory_symlink(witness, desktop);
  WriteFailureReport(h.context, protectedFolder);
  EXPECT_EQ(test::TreeSnapshot::Of(witness), witnessBefore);
}

}  // namespace
}  // namespace cofrix::engine
