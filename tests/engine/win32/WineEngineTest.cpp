// The engine under Wine with the real fileacl.exe and the real cmd. Wine keeps no access
// lists, so as root nothing is ever denied: these tests prove the roads Wine can show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/AccessBatch.h"
#include "engine/Protect.h"
#include "platform/Text.h"
#include "support/EngineHarness.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/TreeSnapshot.h"
#include "support/WindowsPath.h"

namespace cofrix::engine {
namespace {

namespace fs = std::filesystem;

class WineEngine : public testing::Test {
 protected:
  void SetUp() override {
    h.system.environment[L"TEMP"] = test::WindowsPathOf(tmp.path());
  }

  test::TempFolder tmp;
  test::EngineHarness h{test::EngineHarness::Commands::Real};
};

TEST_F(WineEngine, ProtectThatNeverLocksRunsAllAttemptsAndPutsTheFolderBack) {
  const fs::path plain = tmp.path() / test::HostName(L"Fotos da família");
  fs::create_directories(plain / test::HostName(L"Sub pasta"));
  std::ofstream(plain / test::HostName(L"Sub pasta") / test::HostName(L"nota.txt")) << "dados";
  std::ofstream(plain / test::HostName(L"desktop.ini"), std::ios::binary) << "[.ShellClassInfo]\r\n";
  const auto before = test::TreeSnapshot::Of(plain);

  EXPECT_EQ(ProtectFolder(h.context, test::WindowsPathOf(plain)), ProtectOutcome::Failed);
  EXPECT_EQ(h.progress.closes, 1);
  ASSERT_EQ(h.messages.shown.size(), 1u);
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(L"Fotos da família" + kProtectedSuffix)));
  EXPECT_EQ(test::TreeSnapshot::Of(plain), before);
}

// What reaches cmd as %1 is the folder, whatever it is called. (A percent sign cannot be
// shown here: Wine's cmd expands variables again inside what %1 stands for, which Windows
// does not do.)
TEST_F(WineEngine, FolderNamesCannotChangeWhatTheBatchRuns) {
  const std::wstring output = test::WindowsPathOf(tmp.path()) + L"\\saida.txt";
  for (const std::wstring name : {L"a & b", L"x^y (z)", L"ação", L"dois  espaços"}) {
    const fs::path folder = tmp.path() / test::HostName(name);
    fs::create_directory(folder);
    RunAccessBatch(h.context, {L"@echo off", L"echo %1> \"" + output + L"\""},
                   test::WindowsPathOf(folder));
    std::string line = test::TreeSnapshot::ContentOf(tmp.path() / test::HostName(L"saida.txt"));
    EXPECT_EQ(platform::AnsiToWide(line), L"\"" + test::WindowsPathOf(folder) + L"\"\r\n");
    fs::remove(tmp.path() / test::HostName(L"saida.txt"));
  }
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(L"dp.bat")));
}

// While cmd runs the batch nobody can change or remove it, not even the batch itself.
TEST_F(WineEngine, TheBatchCannotBeSwappedWhileItRuns) {
  const std::wstring marker = test::WindowsPathOf(tmp.path()) + L"\\apagou.txt";
  RunAccessBatch(h.context,
                 {L"@echo off", L"del \"%~f0\" 2> nul", L"if not exist \"%~f0\" echo apagou> \"" + marker + L"\""},
                 test::WindowsPathOf(tmp.path()));
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(L"apagou.txt")));
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(L"dp.bat")));
}

}  // namespace
}  // namespace cofrix::engine
