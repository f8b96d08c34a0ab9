#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

// The folder a "fileacl" command line names; empty for any other command.
std::wstring FolderOf(const std::wstring& line) {
  if (line.rfind(L"fileacl \"", 0) != 0) return {};
  return line.substr(9, line.find(L'"', 9) - 9);
}

// fileacl as the engine relies on it: /D locks the folder, /S for a group gives access back.
int32_t ApplyFileacl(test::EngineHarness& h, const std::wstring& line) {
  const std::wstring folder = FolderOf(line);
  if (folder.empty()) return 0;
  if (line.find(L"\" /D ") != std::wstring::npos) {
    h.files.Lock(folder);
  } else if (line.find(L"Administradores") == std::wstring::npos) {
    h.files.Unlock(folder);
  }
  return 0;
}

void SimulateFileacl(test::EngineHarness& h) {
  h.processes.onCommand = [&h](const RecordingProcesses::Call& call) -> std::optional<int32_t> {
    return ApplyFileacl(h, call.commandLine);
  };
}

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
    SimulateFileacl(h);
  }

  // What the dispatcher does before ProtectFolder on a current Windows.
  void RenameAndMark() {
    fs::rename(plainPath, protectedPath);
    ASSERT_TRUE(WriteMarker(h.context, protectedFolder));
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
  RenameAndMark();
  ASSERT_TRUE(ProtectFolder(h.context, protectedFolder));
  EXPECT_TRUE(h.state.ProgressDone);
  const std::wstring content = ContentFolderOf(protectedFolder);
  EXPECT_EQ(CommandLines(), (std::vector<std::wstring>{
                                L"fileacl \"" + content + L"\" /S Administradores:F /NOPROPAGATE",
                                L"fileacl \"" + content + L"\" /D Todos:RXWDOPU /NOPROPAGATE",
                                L"fileacl \"" + protectedFolder + L"\" /S Administradores:F /NOPROPAGATE",
                                L"fileacl \"" + protectedFolder + L"\" /D Todos:RXWDOPU /NOPROPAGATE"}));
  // Inside the lock only the marker and the content folder remain.
  h.files.Unlock(protectedFolder);
  EXPECT_EQ(test::TreeSnapshot::NamesIn(protectedPath),
            (std::vector<std::wstring>{L"Fotos.{00021401-0000-0000-C000-000000000045}\u00A0",
                                       L"desktop.ini"}));
  h.files.Lock(protectedFolder);

  h.state.ProgressDone = false;
  ASSERT_TRUE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_TRUE(h.state.ProgressDone);
  EXPECT_FALSE(fs::exists(protectedPath));
  EXPECT_EQ(test::TreeSnapshot::Of(plainPath).Without(L"desktop.ini"), before.Without(L"desktop.ini"));
  EXPECT_EQ(test::TreeSnapshot::ContentOf(plainPath / test::HostName(L"desktop.ini")),
            "[.ShellClassInfo]\r\nIconResource=x.ico,0\r\n");
  EXPECT_EQ(h.shell.opened, std::vector<std::wstring>{plain});
  EXPECT_GE(h.time.seconds, 1.0);
  EXPECT_TRUE(h.messages.shown.empty());
}

TEST_F(ProtectUnprotect, FailedLockPutsTheFolderBackAsItWas) {
  const auto before = test::TreeSnapshot::Of(plainPath);
  RenameAndMark();
  // The content folder locks; for the folder itself the tool fails every time.
  h.processes.onCommand = [this](const RecordingProcesses::Call& call) -> std::optional<int32_t> {
    const std::wstring folder = FolderOf(call.commandLine);
    if (!folder.empty() && folder.back() == L'\u00A0') return ApplyFileacl(h, call.commandLine);
    return 1;
  };
  const std::wstring shortForm = system::GetShortPath(h.platform.volumes, protectedFolder);
  EXPECT_FALSE(ProtectFolder(h.context, protectedFolder));

  const auto lines = CommandLines();
  ASSERT_GE(lines.size(), 11u);
  const std::vector<std::wstring> attempts(lines.begin() + 3, lines.begin() + 11);
  EXPECT_EQ(attempts, (std::vector<std::wstring>{
                          L"fileacl \"" + protectedFolder + L"\" /D Todos:RXWDOPU /NOPROPAGATE",
                          L"fileacl \"" + protectedFolder + L"\" /D Todos:RXWDOPU /NOPROPAGATE",
                          L"fileacl \"" + protectedFolder + L"\" /D Everyone:RXWDOPU /NOPROPAGATE",
                          L"fileacl \"" + protectedFolder + L"\" /D Everyone:RXWDOPU /NOPROPAGATE",
                          L"fileacl \"" + shortForm + L"\" /D Todos:RXWDOPU /NOPROPAGATE",
                          L"fileacl \"" + shortForm + L"\" /D Todos:RXWDOPU /NOPROPAGATE",
                          L"fileacl \"" + shortForm + L"\" /D Everyone:RXWDOPU /NOPROPAGATE",
                          L"fileacl \"" + shortForm + L"\" /D Everyone:RXWDOPU /NOPROPAGATE"}));
  for (size_t attempt = 0; attempt < 8; ++attempt) {
    EXPECT_EQ(h.processes.calls[3 + attempt].minimised, attempt % 2 == 1) << attempt;
  }
  EXPECT_FALSE(h.state.ProgressDone);
  EXPECT_EQ(h.progress.closes, 1);
  ASSERT_EQ(h.messages.shown.size(), 1u);
  EXPECT_EQ(h.messages.shown[0].rfind(L"Não foi possível proteger a pasta\r\r - Verifique", 0), 0u);
  EXPECT_FALSE(fs::exists(protectedPath));
  EXPECT_EQ(test::TreeSnapshot::Of(plainPath).Without(L"desktop.ini"), before.Without(L"desktop.ini"));
  EXPECT_EQ(test::TreeSnapshot::ContentOf(plainPath / test::HostName(L"desktop.ini")),
            "[.ShellClassInfo]\r\nIconResource=x.ico,0\r\n");
}

TEST_F(ProtectUnprotect, ASecondProtectionMovesNothingAndLeavesTheContentFolderAlone) {
  RenameAndMark();
  ASSERT_TRUE(ProtectFolder(h.context, protectedFolder));
  h.files.Unlock(protectedFolder);
  std::ofstream(protectedPath / test::HostName(L"nova.txt")) << "nova";
  h.processes.calls.clear();
  ASSERT_TRUE(ProtectFolder(h.context, protectedFolder));
  EXPECT_EQ(CommandLines(), (std::vector<std::wstring>{
                                L"fileacl \"" + protectedFolder + L"\" /S Administradores:F /NOPROPAGATE",
                                L"fileacl \"" + protectedFolder + L"\" /D Todos:RXWDOPU /NOPROPAGATE"}));
  h.files.Unlock(protectedFolder);
  EXPECT_TRUE(fs::exists(protectedPath / test::HostName(L"nova.txt")));
}

TEST_F(ProtectUnprotect, PlainNameTakenGivesTheFirstFreeNumberedName) {
  RenameAndMark();
  ASSERT_TRUE(ProtectFolder(h.context, protectedFolder));
  fs::create_directories(plainPath);
  fs::create_directories(tmp.path() / test::HostName(L"Fotos (1)"));
  ASSERT_TRUE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(L"Fotos (2)") / test::HostName(L"nota.txt")));
  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{
                                  L"Já existe uma pasta normal com este nome\r\rA pasta foi "
                                  L"desprotegida com o nome \r\rFotos (2)"});
  EXPECT_EQ(h.shell.opened, std::vector<std::wstring>{plain + L" (2)"});
}

TEST_F(ProtectUnprotect, ANameWhoseSuffixDiffersInCaseKeepsItsName) {
  const fs::path oddPath = tmp.path() / test::HostName(L"Fotos.{00021401-0000-0000-c000-000000000045}");
  fs::rename(plainPath, oddPath);
  ASSERT_TRUE(UnprotectFolder(h.context, test::WindowsPathOf(oddPath)));
  EXPECT_TRUE(fs::exists(oddPath / test::HostName(L"nota.txt")));
}

TEST_F(ProtectUnprotect, AFolderThatStaysLockedIsReportedForAnAdministratorWithoutMessage) {
  RenameAndMark();
  ASSERT_TRUE(ProtectFolder(h.context, protectedFolder));
  h.processes.onCommand = [](const RecordingProcesses::Call&) { return 0; };
  EXPECT_FALSE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_TRUE(h.messages.shown.empty());
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(L"RelatLog.txt")));
  EXPECT_FALSE(h.progress.open);
  EXPECT_FALSE(h.state.ProgressDone);
  EXPECT_TRUE(h.shell.opened.empty());
}

TEST_F(ProtectUnprotect, ANonAdministratorIsToldToSignInAsOne) {
  RenameAndMark();
  ASSERT_TRUE(ProtectFolder(h.context, protectedFolder));
  h.processes.onCommand = [](const RecordingProcesses::Call&) { return 0; };
  h.system.admin = false;
  EXPECT_FALSE(UnprotectFolder(h.context, protectedFolder));
  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{
                                  L"Reinicie o computador e entre no Windows como usuário que "
                                  L"tem permissão de administrador para desproteger a pasta"});
}

// A rename back that fails must not be taken for a success.
TEST_F(ProtectUnprotect, ARenameBackThatFailsIsAFailure) {
  RenameAndMark();
  ASSERT_TRUE(ProtectFolder(h.context, protectedFolder));
  h.files.Lock(test::WindowsPathOf(tmp.path()));
  EXPECT_FALSE(UnprotectFolder(h.context, protectedFolder));
  h.files.Unlock(test::WindowsPathOf(tmp.path()));
  EXPECT_TRUE(fs::exists(protectedPath / test::HostName(L"nota.txt")));
  EXPECT_FALSE(h.progress.open);
  EXPECT_TRUE(h.shell.opened.empty());
}

}  // namespace
}  // namespace cofrix::engine
