// The engine under Wine with the real fileacl.exe and the real cmd. Wine keeps no access
// lists, so as root nothing is ever denied: these tests prove the roads Wine can show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/AccessBatch.h"
#include "engine/AccessBatchLines.h"
#include "engine/Protect.h"
#include "platform/Text.h"
#include "support/EngineHarness.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/TreeSnapshot.h"
#include "support/WindowsPath.h"
#include "support/win32/ProcessStateScopes.h"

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
    const std::vector<std::wstring> lines{L"@echo off", L"echo %1> \"" + output + L"\""};
    RunAccessBatch(h.context, lines, test::WindowsPathOf(folder));
    std::string line = test::TreeSnapshot::ContentOf(tmp.path() / test::HostName(L"saida.txt"));
    EXPECT_EQ(platform::AnsiToWide(line), L"\"" + test::WindowsPathOf(folder) + L"\"\r\n");
    fs::remove(tmp.path() / test::HostName(L"saida.txt"));
  }
  EXPECT_TRUE(fs::is_empty(h.workRoot.path()));
}

// While cmd runs the batch nobody can change or remove it, not even the batch itself.
TEST_F(WineEngine, TheBatchCannotBeSwappedWhileItRuns) {
  const std::wstring marker = test::WindowsPathOf(tmp.path()) + L"\\apagou.txt";
  const std::vector<std::wstring> lines{
      L"@echo off", L"del \"%~f0\" 2> nul",
      L"if not exist \"%~f0\" echo apagou> \"" + marker + L"\""};
  RunAccessBatch(h.context, lines, test::WindowsPathOf(tmp.path()));
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(L"apagou.txt")));
  EXPECT_TRUE(fs::is_empty(h.workRoot.path()));
}

// The batch runs from a work root whose path holds an ampersand and blanks, with the tools
// the ladders name: tools planted on this process's PATH or in its current folder never
// run, since the lines name the system's by their full paths and the child gets a PATH of
// its own. (Wine's cmd runs no AutoRun command at all, so /d cannot be shown here.)
TEST_F(WineEngine, NothingOfTheUsersPathOrFolderRunsInTheBatch) {
  const fs::path root = tmp.path() / test::HostName(L"a&b c");
  const fs::path planted = tmp.path() / test::HostName(L"planted");
  fs::create_directories(root);
  fs::create_directories(planted);
  h.work.root = test::WindowsPathOf(root);
  const std::wstring marker = test::WindowsPathOf(tmp.path()) + L"\\plantado.txt";
  for (const wchar_t* tool : {L"takeown.bat", L"cacls.bat", L"fileacl.bat", L"takeown.cmd"}) {
    std::ofstream(planted / tool, std::ios::binary)
        << "@echo " << platform::WideToAnsi(tool) << ">> \"" << platform::WideToAnsi(marker)
        << "\"\r\n";
  }
  test::win32::EnvironmentScope path(L"PATH", planted.wstring() + L";" +
                                                  h.host.system.Environment(L"PATH"));
  test::win32::CurrentFolderScope current(planted.wstring());
  const fs::path folder = tmp.path() / test::HostName(L"Fotos");
  fs::create_directory(folder);
  const std::wstring output = test::WindowsPathOf(tmp.path()) + L"\\saida.txt";
  const BatchNames names{L"Todos", L"Everyone", L"ESCRITORIO", L"Ana"};
  std::vector<std::wstring> lines =
      RevokeThenGrantBatchLines(names, ToolsOf(h.system)).value();
  lines.insert(lines.begin() + 1, L"echo %1> \"" + output + L"\"");

  RunAccessBatch(h.context, lines, test::WindowsPathOf(folder));
  const std::string written = test::TreeSnapshot::ContentOf(tmp.path() / test::HostName(L"saida.txt"));
  EXPECT_EQ(platform::AnsiToWide(written), L"\"" + test::WindowsPathOf(folder) + L"\"\r\n");
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(L"plantado.txt")));
  EXPECT_TRUE(fs::is_empty(root));
}

}  // namespace
}  // namespace cofrix::engine
