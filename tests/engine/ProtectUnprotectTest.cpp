#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Marker.h"
#include "engine/Protect.h"
#include "engine/Unprotect.h"
#include "support/EngineHarness.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/TreeSnapshot.h"
#include "support/WindowsPath.h"
#include "system/CommandRunner.h"

namespace cofrix::engine {
namespace {

namespace fs = std::filesystem;
using test::RecordingProcesses;

// fileacl by its full path, in the program's folder, and the opening quote of its folder.
const std::wstring kFileacl = L"\"C:\\Arquivos de programas\\Cofrix\\fileacl.exe\" \"";

class ProtectUnprotect : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(plainPath / test::HostName(L"Sub pasta") / test::HostName(L"Mais funda"));
    std::ofstream(plainPath / test::HostName(L"nota.txt")) << "conteúdo";
    std::ofstream(plainPath / test::HostName(L"Sub pasta") / test::HostName(L"ação.bin"), std::ios::binary) << std::string("\0\1\2", 3);
    std::ofstream(plainPath / test::HostName(L"desktop.ini"), std::ios::binary) << "[.ShellClassInfo]\r\nIconResource=x.ico,0\r\n";
    h.system.folders[0x10] = test::WindowsPathOf(tmp.path());
    h.system.environment[L"TEMP"] = test::WindowsPathOf(tmp.path());
    plain = test::WindowsPathOf(plainPath);
    protectedFolder = plain + kProtectedSuffix;
    h.SimulateFileacl();
  }

  void Protect() { ASSERT_EQ(ProtectFolder(h.context, plain), ProtectOutcome::Locked); }

  bool HasMarker(const fs::path& folder) const {
    const fs::path marker = folder / test::HostName(L"desktop.ini");
    return HasShortcutClsid(h.platform.files, test::WindowsPathOf(marker));
  }

  std::vector<std::wstring> CommandLines() const {
    std::vector<std::wstring> lines;
    for (const auto& call : h.processes.calls) lines.push_back(call.commandLine);
    return lines;
  }

  test::TempFolder tmp;
  test::EngineHarness h;
  fs::path plainPath = tmp.path() / test::HostName(L"Fotos");
  fs::path protectedPath = tmp.path() / test::HostName(L"Fotos.{00021401-0000-0000-C000-000000000045}");
  std::wstring plain, protectedFolder;
};

TEST_F(ProtectUnprotect, RoundTripGivesEveryEntryBack) {
  const auto before = test::TreeSnapshot::Of(plainPath);
  Protect();
  EXPECT_FALSE(fs::exists(plainPath));
  EXPECT_EQ(h.progress.finishes, 1);
  EXPECT_EQ(h.progress.closes, 0);
  const std::wstring content = ContentFolderOf(protectedFolder);
  EXPECT_EQ(CommandLines(), (std::vector<std::wstring>{
                                kFileacl + content + L"\" /S Administradores:F /NOPROPAGATE",
                                kFileacl + content + L"\" /D Todos:RXWDOPU /NOPROPAGATE",
                                kFileacl + protectedFolder + L"\" /S Administradores:F /NOPROPAGATE",
                                kFileacl + protectedFolder + L"\" /D Todos:RXWDOPU /NOPROPAGATE"}));
  // Inside the lock only the marker and the content folder remain.
  h.files.Unlock(protectedFolder);
  EXPECT_EQ(test::TreeSnapshot::NamesIn(protectedPath),
            (std::vector<std::wstring>{L"Fotos.{00021401-0000-0000-C000-000000000045}\u00A0",
                                       L"desktop.ini"}));
  EXPECT_TRUE(HasMarker(protectedPath));
  h.files.Lock(protectedFolder);

  ASSERT_TRUE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_EQ(h.progress.finishes, 2);
  EXPECT_FALSE(fs::exists(protectedPath));
  EXPECT_EQ(test::TreeSnapshot::Of(plainPath).Without(L"desktop.ini"), before.Without(L"desktop.ini"));
  EXPECT_EQ(test::TreeSnapshot::ContentOf(plainPath / test::HostName(L"desktop.ini")),
            "[.ShellClassInfo]\r\nIconResource=x.ico,0\r\n");
  EXPECT_EQ(h.shell.explored, std::vector<std::wstring>{plain});
  EXPECT_GE(h.time.now, 1.0);
  EXPECT_TRUE(h.messages.shown.empty());
}

TEST_F(ProtectUnprotect, FailedLockPutsTheFolderBackAsItWas) {
  const auto before = test::TreeSnapshot::Of(plainPath);
  // The content folder locks; for the folder itself the tool fails every time.
  std::wstring shortForm;
  h.processes.onCommand = [&](const RecordingProcesses::Call& call) -> std::optional<int32_t> {
    const std::wstring folder = test::FileaclFolder(call.commandLine);
    if (!folder.empty() && folder.back() == L'\u00A0') {
      return test::ApplyFileacl(h.files, call.commandLine);
    }
    // Only while the protect runs does the folder have its protected name, and a short form.
    if (shortForm.empty()) shortForm = system::GetShortPath(h.platform.volumes, protectedFolder);
    return 1;
  };
  EXPECT_EQ(ProtectFolder(h.context, plain), ProtectOutcome::Failed);

  const auto lines = CommandLines();
  ASSERT_GE(lines.size(), 11u);
  const std::vector<std::wstring> attempts(lines.begin() + 3, lines.begin() + 11);
  EXPECT_EQ(attempts, (std::vector<std::wstring>{
                          kFileacl + protectedFolder + L"\" /D Todos:RXWDOPU /NOPROPAGATE",
                          kFileacl + protectedFolder + L"\" /D Todos:RXWDOPU /NOPROPAGATE",
                          kFileacl + protectedFolder + L"\" /D Everyone:RXWDOPU /NOPROPAGATE",
                          kFileacl + protectedFolder + L"\" /D Everyone:RXWDOPU /NOPROPAGATE",
                          kFileacl + shortForm + L"\" /D Todos:RXWDOPU /NOPROPAGATE",
                          kFileacl + shortForm + L"\" /D Todos:RXWDOPU /NOPROPAGATE",
                          kFileacl + shortForm + L"\" /D Everyone:RXWDOPU /NOPROPAGATE",
                          kFileacl + shortForm + L"\" /D Everyone:RXWDOPU /NOPROPAGATE"}));
  for (size_t attempt = 0; attempt < 8; ++attempt) {
    EXPECT_EQ(h.processes.calls[3 + attempt].minimised, attempt % 2 == 1) << attempt;
  }
  EXPECT_EQ(h.progress.finishes, 0);
  EXPECT_EQ(h.progress.closes, 1);
  ASSERT_EQ(h.messages.shown.size(), 1u);
  EXPECT_EQ(h.messages.shown[0],
            L"Não foi possível proteger a pasta\r\r - Verifique se a pasta está em uso por outro "
            L"programa\r\r - Verifique se tem permissão para esta pasta.\r\r - Verifique se é uma "
            L"partição NTFS.");
  EXPECT_FALSE(fs::exists(protectedPath));
  EXPECT_EQ(test::TreeSnapshot::Of(plainPath).Without(L"desktop.ini"), before.Without(L"desktop.ini"));
  EXPECT_EQ(test::TreeSnapshot::ContentOf(plainPath / test::HostName(L"desktop.ini")),
            "[.ShellClassInfo]\r\nIconResource=x.ico,0\r\n");
}

// A folder that has its protected name already keeps it, and its marker.
TEST_F(ProtectUnprotect, ASecondProtectionMovesNothingAndLeavesTheContentFolderAlone) {
  Protect();
  h.files.Unlock(protectedFolder);
  std::ofstream(protectedPath / test::HostName(L"nova.txt")) << "nova";
  const fs::path markerPath = protectedPath / test::HostName(L"desktop.ini");
  const std::string marker = test::TreeSnapshot::ContentOf(markerPath);
  h.state.AccessPassword = L"outro verificador";
  h.processes.calls.clear();
  ASSERT_EQ(ProtectFolder(h.context, protectedFolder), ProtectOutcome::Locked);
  EXPECT_EQ(CommandLines(), (std::vector<std::wstring>{
                                kFileacl + protectedFolder + L"\" /S Administradores:F /NOPROPAGATE",
                                kFileacl + protectedFolder + L"\" /D Todos:RXWDOPU /NOPROPAGATE"}));
  h.files.Unlock(protectedFolder);
  EXPECT_TRUE(fs::exists(protectedPath / test::HostName(L"nova.txt")));
  EXPECT_EQ(test::TreeSnapshot::ContentOf(markerPath), marker);
}

TEST_F(ProtectUnprotect, BeforeVersionSixTheFolderKeepsItsNameAndTakesTheMarkerOnly) {
  h.system.version = {5, 1, 2600, 2, L"Service Pack 3"};
  Protect();
  EXPECT_TRUE(h.files.IsLocked(plain));
  EXPECT_FALSE(fs::exists(protectedPath));
  h.files.Unlock(plain);
  EXPECT_TRUE(HasMarker(plainPath));
}

// A refused protect has changed nothing yet, so there is nothing to undo and nothing to run.
TEST_F(ProtectUnprotect, AFolderThatCannotTakeItsProtectedLookIsRefused) {
  const std::wstring cannotProtect =
      L"Não foi possível proteger a pasta\r\r - Verifique se a pasta está em uso por outro "
      L"programa\r\r - Verifique se tem permissão para esta pasta.";
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::wstring folder;
    std::wstring message;
  } cases[] = {
      {"protected name taken", [&] { fs::create_directories(protectedPath); }, plain,
       L"Já existe uma pasta protegida com este nome.\r\rMude o nome da pasta antes proteger"},
      {"rename impossible", [&] { h.files.Lock(test::WindowsPathOf(tmp.path())); }, plain,
       cannotProtect},
      {"no marker before version six",
       [&] { h.system.version = {5, 1, 2600, 2, L"Service Pack 3"}; }, plain + L"\\nada",
       cannotProtect},
  };
  const auto before = test::TreeSnapshot::Of(plainPath);
  const auto currentVersion = h.system.version;
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    h.system.version = currentVersion;
    h.messages.shown.clear();
    h.progress.closes = 0;
    testCase.arrange();
    EXPECT_EQ(ProtectFolder(h.context, testCase.folder), ProtectOutcome::Refused);
    EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{testCase.message});
    EXPECT_EQ(h.progress.closes, 1);
    EXPECT_EQ(h.progress.finishes, 0);
    EXPECT_TRUE(h.processes.calls.empty());
    h.files.Unlock(test::WindowsPathOf(tmp.path()));
    fs::remove_all(protectedPath);
    EXPECT_EQ(test::TreeSnapshot::Of(plainPath), before);
  }
}

TEST_F(ProtectUnprotect, PlainNameTakenGivesTheFirstFreeNumberedName) {
  Protect();
  fs::create_directories(plainPath);
  fs::create_directories(tmp.path() / test::HostName(L"Fotos (1)"));
  ASSERT_TRUE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(L"Fotos (2)") / test::HostName(L"nota.txt")));
  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{
                                  L"Já existe uma pasta normal com este nome\r\rA pasta foi "
                                  L"desprotegida com o nome \r\rFotos (2)"});
  EXPECT_EQ(h.shell.explored, std::vector<std::wstring>{plain + L" (2)"});
}

TEST_F(ProtectUnprotect, ANameWhoseSuffixDiffersInCaseKeepsItsName) {
  const fs::path oddPath = tmp.path() / test::HostName(L"Fotos.{00021401-0000-0000-c000-000000000045}");
  fs::rename(plainPath, oddPath);
  ASSERT_TRUE(UnprotectFolder(h.context, test::WindowsPathOf(oddPath)));
  EXPECT_TRUE(fs::exists(oddPath / test::HostName(L"nota.txt")));
}

TEST_F(ProtectUnprotect, AFolderThatStaysLockedIsReportedForAnAdministratorWithoutMessage) {
  Protect();
  h.processes.onCommand = [](const RecordingProcesses::Call&) { return 0; };
  EXPECT_FALSE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_TRUE(h.messages.shown.empty());
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(L"RelatLog.txt")));
  EXPECT_FALSE(h.progress.open);
  EXPECT_EQ(h.progress.finishes, 1);  // the protect's only
  EXPECT_TRUE(h.shell.explored.empty());
}

TEST_F(ProtectUnprotect, ANonAdministratorIsToldToSignInAsOne) {
  Protect();
  h.processes.onCommand = [](const RecordingProcesses::Call&) { return 0; };
  h.system.admin = false;
  EXPECT_FALSE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{
                                  L"Reinicie o computador e entre no Windows como usuário que "
                                  L"tem permissão de administrador para desproteger a pasta"});
}

// A rename back that fails must not be taken for a success.
TEST_F(ProtectUnprotect, ARenameBackThatFailsIsAFailure) {
  Protect();
  h.files.Lock(test::WindowsPathOf(tmp.path()));
  EXPECT_FALSE(UnprotectFolder(h.context, protectedFolder));
  h.files.Unlock(test::WindowsPathOf(tmp.path()));
  EXPECT_TRUE(fs::exists(protectedPath / test::HostName(L"nota.txt")));
  EXPECT_FALSE(h.progress.open);
  EXPECT_TRUE(h.shell.explored.empty());
}

// Another program puts a folder at the plain name while the lock is tried: the rollback
// cannot rename back, and undoes the rest where the folder is.
TEST_F(ProtectUnprotect, ARollbackThatCannotRenameBackUndoesTheRestUnderTheProtectedName) {
  const auto before = test::TreeSnapshot::Of(plainPath);
  h.processes.onCommand = [&](const RecordingProcesses::Call& call) -> std::optional<int32_t> {
    const std::wstring folder = test::FileaclFolder(call.commandLine);
    if (!folder.empty() && folder.back() == L'\u00A0') {
      return test::ApplyFileacl(h.files, call.commandLine);
    }
    fs::create_directories(plainPath);
    return 1;
  };
  EXPECT_EQ(ProtectFolder(h.context, plain), ProtectOutcome::Failed);

  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{
                                  L"Não foi possível proteger a pasta\r\r - Verifique se a pasta "
                                  L"está em uso por outro programa\r\r - Verifique se tem "
                                  L"permissão para esta pasta.\r\r - Verifique se é uma partição "
                                  L"NTFS."});
  EXPECT_FALSE(h.progress.open);
  EXPECT_FALSE(h.files.IsLocked(protectedFolder));
  EXPECT_EQ(test::TreeSnapshot::Of(protectedPath), before);
  EXPECT_TRUE(fs::is_empty(plainPath));
}

// A lock that the folder's attributes held: it goes once they are cleared.
class AttributeLockedFileSystem : public test::ForwardingFileSystem {
 public:
  AttributeLockedFileSystem(test::LockableFileSystem& files, std::wstring folder)
      : ForwardingFileSystem(static_cast<platform::FileSystem&>(files)),
        files_(files),
        folder_(std::move(folder)) {}
  bool SetAttributes(const std::wstring& path, uint32_t attributes) override {
    using namespace platform::attr;
    if (path == folder_ && (attributes & ~(kNormal | kDirectory)) == 0) files_.Unlock(folder_);
    return ForwardingFileSystem::SetAttributes(path, attributes);
  }

 private:
  test::LockableFileSystem& files_;
  std::wstring folder_;
};

TEST_F(ProtectUnprotect, AFolderThatClearingItsAttributesOpensNeedsNoMessageNorReport) {
  const auto before = test::TreeSnapshot::Of(plainPath);
  Protect();
  // No step of the ladder opens the folder itself; its content folder opens as usual.
  h.processes.onCommand = [&](const RecordingProcesses::Call& call) -> std::optional<int32_t> {
    const std::wstring folder = test::FileaclFolder(call.commandLine);
    if (!folder.empty() && folder.back() == L'\u00A0') {
      return test::ApplyFileacl(h.files, call.commandLine);
    }
    return 0;
  };
  h.system.admin = false;
  AttributeLockedFileSystem files(h.files, protectedFolder);
  platform::Platform port{files,   h.host.volumes,   h.processes, h.system,
                          h.shell, h.scopedRegistry, h.time,      h.time, h.work};
  EngineContext context{port, h.state, h.messages, h.progress, h.registry};

  EXPECT_TRUE(UnprotectFolder(context, protectedFolder));
  EXPECT_TRUE(h.messages.shown.empty());
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(L"RelatLog.txt")));
  EXPECT_EQ(h.progress.closes, 1);  // when the ladder gave up
  EXPECT_EQ(h.shell.explored, std::vector<std::wstring>{plain});
  EXPECT_EQ(test::TreeSnapshot::Of(plainPath), before);
}

}  // namespace
}  // namespace cofrix::engine
