#include "app/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/FakePorts.h"
#include "common/GlobalState.h"
#include "password/ModEncode.h"
#include "password/SettingsStore.h"
#include "platform/Text.h"
#include "support/FakeSystemInfo.h"
#include "support/RecordingShell.h"
#include "support/ScopedRegistry.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/WindowsPath.h"
#include "system/RegistryAccess.h"

namespace cofrix::app {
namespace {

// Real files and registry; a chosen volume serial, owner and command line, a shell that
// records what it would open instead of starting Explorer, and a state of the test's own.
class Startup : public ::testing::Test {
 protected:
  Startup() {
    volumes_.info = platform::VolumeInfo{0x1234ABCD, 0};
    system_.ownerName = L"Usuário";
    std::filesystem::create_directory(temp_.path() / "Fotos");
  }

  StartupStep Begin(const std::wstring& commandLine) {
    system_.commandLine = commandLine;
    return BeginStartup(state_, port_, registry_);
  }

  void StorePassword() {
    registry_.WriteString(password::kSettingsKey, L"Data",
                          password::KeyedEncode(kVerifier, password::PasswordCipherKey()));
  }

  const std::wstring kVerifier = L"pbkdf2-sha256$600000$c2FsdA==$aGFzaA==";
  common::GlobalState state_;
  platform::Platform& host_ = platform::HostPlatform();
  test::TempFolder temp_;
  std::wstring folder_ = test::WindowsPathOf(temp_.path() / "Fotos");
  test::appfakes::DenyingFileSystem files_{host_.files};
  test::appfakes::FixedVolumes volumes_;
  test::FakeSystemInfo system_;
  test::RecordingShell shell_;
  test::TestRegistry backing_;
  test::ScopedRegistry scoped_{backing_.registry(), backing_.scope()};
  system::clsRegistryAccess registry_{scoped_, host_.files};
  platform::Platform port_{files_, volumes_, host_.processes, system_, shell_,
                           scoped_, host_.clock, host_.events, host_.work};
};

// The identity of this PC and its owner are read when a request first needs them, once.
TEST_F(Startup, LeavesTheFactsOfThisPcForTheFirstRequestThatNeedsThem) {
  StorePassword();
  volumes_.info = platform::VolumeInfo{0xF00DBEEF, 0};
  EXPECT_EQ(Begin(L"").road, Road::PasswordPrompt);
  EXPECT_EQ(state_.ApplicationTitle, L"Cofrix");
  EXPECT_TRUE(volumes_.queried.empty());
  EXPECT_EQ(state_.MachineId, L"");
  EXPECT_EQ(state_.OwnerName, L"");
  EXPECT_EQ(state_.EveryoneGroup, L"");

  state_.GatherMachineFacts();
  EXPECT_EQ(state_.MachineId, L"-267534609");
  EXPECT_EQ(volumes_.queried, std::vector<std::wstring>{L"C:\\"});
  EXPECT_EQ(state_.OwnerName, L"Usuário");
  EXPECT_EQ(state_.EveryoneGroup, L"Everyone");
  state_.GatherMachineFacts();
  EXPECT_EQ(volumes_.queried.size(), 1u);

  volumes_.info = std::nullopt;
  Begin(L"");
  state_.GatherMachineFacts();
  EXPECT_EQ(state_.MachineId, L"0");
}

TEST_F(Startup, OpenVerbWithAListableFolderOpensItAndEnds) {
  StorePassword();
  StartupStep step = Begin(L"(A)" + folder_);
  EXPECT_EQ(step.road, Road::End);
  EXPECT_EQ(shell_.explored, std::vector<std::wstring>{folder_});
  EXPECT_EQ(files_.patterns, std::vector<std::wstring>{folder_ + L"\\Desktop.ini"});
  // Nothing after the open: no settings loaded, no group chosen.
  EXPECT_EQ(state_.AccessPassword, L"");
  EXPECT_TRUE(volumes_.queried.empty());
}

TEST_F(Startup, OpenVerbWithADeniedFolderGoesOnWithoutTheVerb) {
  StorePassword();
  files_.deniedFolder = folder_;
  StartupStep step = Begin(L"(A)" + folder_);
  EXPECT_EQ(step.road, Road::ProcessCommand);
  EXPECT_EQ(step.commandLine, folder_);
  EXPECT_TRUE(shell_.explored.empty());
  EXPECT_EQ(state_.AccessPassword, kVerifier);
}

TEST_F(Startup, OnlyTheExactOpenVerbIsTaken) {
  StorePassword();
  for (const std::wstring& line : {L"(a)" + folder_, L" (A)" + folder_, L"(P)" + folder_}) {
    SCOPED_TRACE(platform::WideToUtf8(line));
    StartupStep step = Begin(line);
    EXPECT_EQ(step.road, Road::ProcessCommand);
    EXPECT_EQ(step.commandLine, line);
  }
  EXPECT_TRUE(shell_.explored.empty());
  EXPECT_TRUE(files_.patterns.empty());
}

TEST_F(Startup, WithoutAStoredPasswordOnePasswordMustBeDefinedFirst) {
  StartupStep step = Begin(L"(P)" + folder_);
  EXPECT_EQ(step.road, Road::DefinePassword);
  EXPECT_EQ(step.commandLine, L"(P)" + folder_);

  step = FinishStartup(step.commandLine);
  EXPECT_EQ(step.road, Road::ProcessCommand);
  EXPECT_EQ(step.commandLine, L"(P)" + folder_);
}

TEST_F(Startup, WithoutACommandLineThePromptComes) {
  StorePassword();
  StartupStep step = Begin(L"");
  EXPECT_EQ(step.road, Road::PasswordPrompt);
  EXPECT_EQ(state_.AccessPassword, kVerifier);
}

TEST_F(Startup, LoadsTheIconIndexFromTheSettings) {
  StorePassword();
  const std::pair<std::wstring, int16_t> cases[] = {{L"1", 1}, {L"3.5", 4}, {L"7", 3}};
  for (const auto& [stored, index] : cases) {
    password::SaveIconIndex(registry_, stored);
    Begin(L"");
    EXPECT_EQ(state_.IconIndex, index) << platform::WideToUtf8(stored);
  }
}

TEST(IconIndexFromSetting, RoundsHalfToEvenAndFallsBackTo3OutsideOneToFour) {
  const std::pair<std::wstring, int16_t> cases[] = {
      {L"1", 1},   {L" 2", 2},   {L"4", 4},     {L"9", 3},    {L"0", 3},     {L"5", 3},
      {L"texto", 3}, {L"", 3},   {L"2.5", 2},   {L"3.5", 4},  {L"1.5", 2},   {L"4.5", 4},
      {L"0.5", 3}, {L"0.51", 1}, {L"4.51", 3},  {L"-1", 3},   {L"70000", 3}, {L"1e20", 3},
      {L"1e400", 3}, {L"2,7", 2},
  };
  for (const auto& [text, index] : cases) {
    SCOPED_TRACE(platform::WideToUtf8(text));
    EXPECT_EQ(IconIndexFromSetting(text), index);
  }
}

}  // namespace
}  // namespace cofrix::app
