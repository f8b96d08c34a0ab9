#include "app/ProcessCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Marker.h"
#include "platform/Text.h"
#include "support/EngineHarness.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/TreeSnapshot.h"
#include "support/WindowsPath.h"

namespace cofrix::app {
namespace {

namespace fs = std::filesystem;
using test::RecordingProcesses;

class ScriptedPrompt : public forms::PasswordPrompt {
 public:
  bool Show(forms::PromptSkin skin) override {
    skins.push_back(skin);
    return accept;
  }
  std::vector<forms::PromptSkin> skins;
  bool accept = true;
};

class ProcessCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp.path() / test::HostName(L"Fotos"));
    std::ofstream(tmp.path() / test::HostName(L"Fotos") / test::HostName(L"nota.txt")) << "dados";
    h.system.environment[L"TEMP"] = root;
    h.system.folders[0x10] = root + L"\\Desktop";  // the folders below are not inside it
    // Under Wine the temporary folder lies in C:\users, which only the user's profile may.
    h.system.environment[L"USERPROFILE"] = root;
    h.progress.open = false;
    h.SimulateFileacl();
  }

  void Run(const std::wstring& commandLine) { ProcessCommand(h.context, prompt, commandLine); }

  test::TempFolder tmp;
  test::EngineHarness h;
  ScriptedPrompt prompt;
  const std::wstring root = test::WindowsPathOf(tmp.path());
  const std::wstring fotos = root + L"\\Fotos";
  const std::wstring locked = fotos + engine::kProtectedSuffix;
};

TEST_F(ProcessCommandTest, ProtectsWithTheProtectSkinAndLeavesTheProgressToFinish) {
  Run(L"(P)" + fotos);
  EXPECT_EQ(prompt.skins, std::vector{forms::PromptSkin::Protect});
  EXPECT_TRUE(h.files.IsLocked(locked));
  EXPECT_EQ(h.progress.finishes, 1);
  EXPECT_EQ(h.progress.closes, 0);
  EXPECT_EQ(h.progress.shows, 1);
  EXPECT_TRUE(h.messages.shown.empty());
}

TEST_F(ProcessCommandTest, AQuotedPathIsProtectedWhenListableAndUnprotectedWhenLocked) {
  Run(L"\"" + fotos + L"\"");
  ASSERT_TRUE(h.files.IsLocked(locked));
  Run(L"\"" + locked + L"\"");
  EXPECT_EQ(prompt.skins, (std::vector{forms::PromptSkin::Protect, forms::PromptSkin::Unprotect}));
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(L"Fotos") / test::HostName(L"nota.txt")));
  EXPECT_EQ(h.shell.explored, std::vector<std::wstring>{fotos});
}

TEST_F(ProcessCommandTest, ProtectVerbOnALockedFolderOffersToUnlockIt) {
  Run(L"(P)" + fotos);
  h.messages.answer = forms::MessageAnswer::No;
  prompt.skins.clear();
  Run(L"(P)" + locked);
  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{
                                  L"Você não tem acesso a esta pasta\r\rDeseja tentar liberar o "
                                  L"acesso a esta pasta?"});
  EXPECT_TRUE(prompt.skins.empty());

  h.messages.answer = forms::MessageAnswer::Yes;
  Run(L"(P)" + locked + L"\\");
  EXPECT_EQ(prompt.skins, std::vector{forms::PromptSkin::Unprotect});
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(L"Fotos") / test::HostName(L"nota.txt")));
}

TEST_F(ProcessCommandTest, TheMarkerDecidesWhosePasswordApplies) {
  h.state.OwnerName = L"Outro";
  h.state.MachineId = L"4242";
  h.state.AccessPassword = L"verificador";
  Run(L"(P)" + fotos);
  h.state.OwnerName = L"Ana";
  prompt.accept = false;
  Run(L"(D)" + locked);
  EXPECT_EQ(h.state.MarkerOwner, L"Outro");
  EXPECT_EQ(h.state.MarkerPassword, L"verificador");
  EXPECT_EQ(h.state.MarkerMachineId, L"4242");
  EXPECT_TRUE(h.files.IsLocked(locked));  // a refused password ends the request silently
  EXPECT_TRUE(h.messages.shown.empty());

  // The next request starts without them: a folder without a marker is this installation's.
  Run(L"(D)" + root + L"\\Nada");
  EXPECT_EQ(h.state.MarkerOwner, L"");
  EXPECT_EQ(h.state.MarkerPassword, L"");
  EXPECT_EQ(h.state.MarkerMachineId, L"");
}

// Start-up leaves this PC's facts to the engine, which gathers them before it writes a
// marker with them; a refused prompt leaves them ungathered.
TEST_F(ProcessCommandTest, TheEngineGathersTheFactsOfThisPcFirst) {
  int gathered = 0;
  h.state.PendingMachineFacts = [&](common::GlobalState& facts) {
    ++gathered;
    facts.OwnerName = L"Ana";
    facts.MachineId = L"4242";
    facts.EveryoneGroup = L"Todos";
    facts.EveryoneGroupAlt = L"Everyone";
  };
  h.state.AccessPassword = L"verificador";
  prompt.accept = false;
  Run(L"(P)" + fotos);
  EXPECT_EQ(gathered, 0);

  prompt.accept = true;
  Run(L"(P)" + fotos);
  ASSERT_TRUE(h.files.IsLocked(locked));
  prompt.accept = false;
  Run(L"(D)" + locked);
  EXPECT_EQ(gathered, 1);
  EXPECT_EQ(h.state.MarkerOwner, L"Ana");
  EXPECT_EQ(h.state.MarkerMachineId, L"4242");
}

TEST_F(ProcessCommandTest, RefusalsAndTheirMessages) {
  struct Case {
    std::wstring commandLine;
    std::wstring message;
    bool progressShown;
  } cases[] = {
      {L"(D)\"" + locked + L"\"",
       L"Não foi possível desproteger\r\r\"" + locked + L"\"\r\rA pasta não existe", true},
      {L"(P)\\\\servidor\\dados\\Fotos", L"Não é habilitado proteger em unidades de rede", true},
      {L"(P)::{031E4825-7B94-4DC3-B131-E946B44C8DD5}\\Documents.library-ms",
       L"Esta não é uma pasta comum.\r\rÉ uma biblioteca do sistema e não pode ser alterada."
       L"\r\rCrie uma nova pasta dentro desta biblioteca, mova os arquivos para ela e então "
       L"proteja",
       false},
      {L"(P)" + root + L"\\Nada", L"Não foi possível proteger\r\r" + root + L"\\Nada\r\rA pasta não existe", true},
      {L"(P)" + root + L"\\Meus Vídeos", L"Não foi possível proteger\r\r" + root + L"\\Meus Vídeos\r\rA pasta não existe", true},
  };
  fs::create_directories(tmp.path() / test::HostName(L"Meus Videos"));
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testing::Message() << testCase.progressShown);
    h.messages.shown.clear();
    h.progress.shows = 0;
    h.progress.closes = 0;
    Run(testCase.commandLine);
    EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{testCase.message});
    EXPECT_EQ(h.progress.shows, testCase.progressShown ? 1 : 0);
    EXPECT_EQ(h.progress.closes, testCase.progressShown ? 1 : 0);
  }
  EXPECT_TRUE(h.processes.calls.empty());
}

// A shortcut file comes as "(P)" + path or from the open action, whose quoted path Main
// hands on; whether the system then calls it listable or denied (Windows cannot search a
// file as a folder), neither branch may rename it or run a command on it. A link would
// lend its name, and its target's access lists, to the folder it leads to.
TEST_F(ProcessCommandTest, AFileOrALinkIsRefusedBeforeAnythingIsChanged) {
  h.messages.answer = forms::MessageAnswer::Yes;
  const fs::path shortcut = tmp.path() / test::HostName(L"atalho.lnk");
  std::ofstream(shortcut) << "L";
  const std::wstring file = root + L"\\atalho.lnk";
  const std::wstring missing = L"\r\r" + file + L"\r\rA pasta não existe";
  std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {L"(P)" + file, missing}, {L"\"" + file + L"\"", missing}, {L"(D)" + file, missing}};
  const fs::path link = tmp.path() / test::HostName(L"Atalho de Fotos");
  std::error_code noLink;
  fs::create_directory_symlink(tmp.path() / test::HostName(L"Fotos"), link, noLink);
  const std::wstring linked = root + L"\\Atalho de Fotos";
  if (!noLink) {
    cases.emplace_back(L"(P)" + linked, L"Não foi possível proteger\r\r" + linked +
                                            L"\r\rA pasta é um link para outro local. Proteja a "
                                            L"pasta original.");
    cases.emplace_back(L"(D)" + linked, L"Não foi possível desproteger\r\r" + linked +
                                            L"\r\rA pasta é um link para outro local.");
  }
  for (const auto& [commandLine, message] : cases) {
    SCOPED_TRACE(platform::WideToUtf8(commandLine));
    h.messages.shown.clear();
    Run(commandLine);
    ASSERT_FALSE(h.messages.shown.empty());
    EXPECT_TRUE(h.messages.shown.back().ends_with(message))
        << platform::WideToUtf8(h.messages.shown.back());
  }
  EXPECT_TRUE(h.processes.calls.empty());
  EXPECT_TRUE(fs::is_regular_file(shortcut));
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(tmp.path() / test::HostName(L"Fotos"))) {
    entries.push_back(entry.path().filename());
  }
  EXPECT_EQ(entries, std::vector<fs::path>{test::HostName(L"nota.txt")});
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()),
            noLink ? 2 : 3);
  if (noLink) GTEST_SKIP() << "no link could be made here: " << noLink.message();
}

TEST_F(ProcessCommandTest, OnlyLowerCaseVideosIsRewritten) {
  fs::create_directories(tmp.path() / test::HostName(L"Meus videos"));
  Run(L"(P)" + root + L"\\Meus vídeos");
  EXPECT_TRUE(h.files.IsLocked(root + L"\\Meus videos" + engine::kProtectedSuffix));
}

TEST_F(ProcessCommandTest, AnExistingProtectedNameIsRefusedBeforeAnythingChanges) {
  fs::create_directories(tmp.path() / test::HostName(L"Fotos" + engine::kProtectedSuffix));
  Run(L"(P)" + fotos);
  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{
                                  L"Já existe uma pasta protegida com este nome.\r\rMude o nome "
                                  L"da pasta antes proteger"});
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(L"Fotos") / test::HostName(L"nota.txt")));
  EXPECT_TRUE(h.processes.calls.empty());
}

TEST_F(ProcessCommandTest, AFailedProtectOnAVolumeWithAccessListsSaysSo) {
  h.processes.onCommand = [](const RecordingProcesses::Call&) { return 1; };
  Run(L"(P)" + fotos);
  ASSERT_EQ(h.messages.shown.size(), 2u);
  EXPECT_EQ(h.messages.shown[1], L"Não foi possível proteger a pasta");
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(L"Fotos") / test::HostName(L"nota.txt")));
}

// The host's volumes, except for the answer about the drive's file system.
class VolumesAnswering : public platform::Volumes {
 public:
  VolumesAnswering(platform::Volumes& inner, std::optional<platform::VolumeInfo> answer)
      : inner_(inner), answer_(answer) {}
  std::optional<platform::VolumeInfo> Query(const std::wstring& root) override {
    queried.push_back(root);
    return answer_;
  }
  uint32_t DriveType(const std::wstring& root) override { return inner_.DriveType(root); }
  std::wstring ShortPathName(const std::wstring& path) override {
    return inner_.ShortPathName(path);
  }
  std::wstring FullPathName(const std::wstring& path) override {
    return inner_.FullPathName(path);
  }
  std::vector<std::wstring> queried;

 private:
  platform::Volumes& inner_;
  std::optional<platform::VolumeInfo> answer_;
};

TEST_F(ProcessCommandTest, AFailedProtectOnAVolumeWithoutAccessListsAsksForNtfs) {
  const std::wstring needsNtfs =
      L"É necessário que a unidade esteja formatada em NTFS para permitir a proteção de "
      L"pastas.\r\rVerifique, nas propriedades da unidade, se está formatada em NTFS";
  struct Case {
    const char* name;
    std::optional<platform::VolumeInfo> answer;
  } cases[] = {
      {"flags without persistent access lists", platform::VolumeInfo{1234, 0x7 | 0x10}},
      {"volume query failed", std::nullopt},
  };
  h.processes.onCommand = [](const RecordingProcesses::Call&) { return 1; };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    VolumesAnswering volumes(h.host.volumes, testCase.answer);
    platform::Platform port{h.files,          volumes, h.processes, h.system, h.shell,
                            h.scopedRegistry, h.time,  h.time,      h.work};
    engine::EngineContext context{port, h.state, h.messages, h.progress, h.registry};
    h.messages.shown.clear();
    ProcessCommand(context, prompt, L"(P)" + fotos);
    ASSERT_EQ(h.messages.shown.size(), 2u);
    EXPECT_EQ(h.messages.shown[1], needsNtfs);
    EXPECT_EQ(volumes.queried, std::vector<std::wstring>{root.substr(0, 3)});
    EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(L"Fotos") / test::HostName(L"nota.txt")));
  }
}

TEST_F(ProcessCommandTest, AFailedUnprotectIsFollowedByTheAdministratorHint) {
  Run(L"(P)" + fotos);
  ASSERT_TRUE(h.files.IsLocked(locked));
  h.processes.onCommand = [](const RecordingProcesses::Call&) { return 0; };  // nothing opens it
  Run(L"(D)" + locked);
  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{
                                  L"Não foi possível desproteger a pasta\rVerifique se está "
                                  L"logado no Windows como administrador"});
  EXPECT_FALSE(h.progress.open);
  EXPECT_TRUE(h.shell.explored.empty());
}

// Only a marker that names both an owner and a password hands the decision to them.
TEST_F(ProcessCommandTest, AMarkerWithoutOwnerOrWithoutPasswordNamesNeither) {
  struct Case {
    std::wstring name;
    std::wstring owner;
    std::wstring password;
  } cases[] = {
      {L"Sem dono", L"", L"verificador"},
      {L"Sem senha", L"Outro", L""},
  };
  h.state.MachineId = L"4242";
  for (const auto& testCase : cases) {
    SCOPED_TRACE(platform::WideToUtf8(testCase.name));
    fs::create_directories(tmp.path() / test::HostName(testCase.name));
    const std::wstring folder = root + L"\\" + testCase.name;
    h.state.OwnerName = testCase.owner;
    h.state.AccessPassword = testCase.password;
    prompt.accept = true;
    Run(L"(P)" + folder);
    ASSERT_TRUE(h.files.IsLocked(folder + engine::kProtectedSuffix));

    prompt.accept = false;
    Run(L"(D)" + folder + engine::kProtectedSuffix);
    EXPECT_EQ(h.state.MarkerOwner, L"");
    EXPECT_EQ(h.state.MarkerPassword, L"");
    EXPECT_EQ(h.state.MarkerMachineId, L"4242");
  }
}

TEST_F(ProcessCommandTest, AFolderTheRulesRefuseIsLeftAsItWas) {
  h.system.folders[0x05] = fotos;  // the user's documents themselves
  Run(L"(P)" + fotos);
  EXPECT_EQ(h.messages.shown, std::vector<std::wstring>{
                                  L"Não proteja a pasta 'Meus documentos'.\r\rVocê pode proteger "
                                  L"pastas que estiverem dentro da pasta 'Meus documentos'"});
  EXPECT_EQ(h.progress.shows, 1);
  EXPECT_EQ(h.progress.closes, 1);
  EXPECT_FALSE(h.progress.open);
  EXPECT_EQ(test::TreeSnapshot::NamesIn(tmp.path() / test::HostName(L"Fotos")),
            std::vector<std::wstring>{L"nota.txt"});
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(L"Fotos" + engine::kProtectedSuffix)));
  EXPECT_TRUE(h.processes.calls.empty());
}

}  // namespace
}  // namespace cofrix::app
