#include "engine/AccessLadders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/AccessBatch.h"
#include "engine/AccessBatchLines.h"
#include "engine/ToolPaths.h"
#include "platform/Text.h"
#include "support/EngineHarness.h"
#include "support/HeldFiles.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"

namespace cofrix::engine {
namespace {

namespace fs = std::filesystem;
using test::RecordingProcesses;

class AccessLadders : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp.path() / test::HostName(L"temp"));
    fs::create_directories(tmp.path() / test::HostName(protectedName) / test::HostName(protectedName + L"\u00A0"));
    folder = test::WindowsPathOf(tmp.path() / test::HostName(protectedName));
    content = ContentFolderOf(folder);
    h.system.environment[L"TEMP"] = test::WindowsPathOf(tmp.path() / test::HostName(L"temp"));
    // The account the process runs as; the environment says otherwise, and is not asked.
    h.system.account = {L"ESCRITORIO", L"Maria José"};
    h.system.environment[L"USERNAME"] = L"Intrusa";
    h.system.environment[L"USERDOMAIN"] = L"OUTRO";
  }

  // Each command line, a batch file's path (a new work folder's) written as WORK\dp.bat.
  std::vector<std::wstring> CommandLines() const {
    std::vector<std::wstring> lines;
    for (const auto& call : h.processes.calls) lines.push_back(Canonical(call));
    return lines;
  }

  static std::wstring Canonical(const RecordingProcesses::Call& call) {
    std::wstring line = call.commandLine;
    if (call.batchFile.empty()) return line;
    return line.replace(line.find(call.batchFile), call.batchFile.size(), L"WORK\\dp.bat");
    return line;
  }

  // Each command line with its runner: minimised (RunAndWait) or hidden (ShellAndWait).
  using Run = std::pair<std::wstring, bool>;
  std::vector<Run> Runs() const {
    std::vector<Run> runs;
    for (const auto& call : h.processes.calls) runs.emplace_back(Canonical(call), call.minimised);
    return runs;
  }

  std::wstring Grant(const std::wstring& target, const std::wstring& rest) const {
    return L"\"C:\\Arquivos de programas\\Cofrix\\fileacl.exe\" \"" + target + L"\" /S " + rest;
  }

  std::wstring Batch(const std::wstring& target) const {
    return L"\"C:\\Windows\\system32\\cmd.exe\" /d /v:off /s /c \"\"WORK\\dp.bat\" \"" + target +
           L"\"\"";
  }

  static std::string BatchBytes(const std::optional<std::vector<std::wstring>>& lines) {
    std::wstring text;
    for (const auto& line : lines.value()) text += line + L"\r\n";
    return platform::WideToAnsi(text);
  }

  bool NothingInTempOrWork() const {
    return fs::is_empty(tmp.path() / test::HostName(L"temp")) && fs::is_empty(h.workRoot.path());
  }

  test::TempFolder tmp;
  test::EngineHarness h;
  const std::wstring protectedName = L"Fotos.{00021401-0000-0000-C000-000000000045}";
  std::wstring folder, content;
  const BatchNames names{L"Todos", L"Everyone", L"ESCRITORIO", L"Maria José"};
  const ToolPaths tools = ToolsOf(h.system);
};

TEST_F(AccessLadders, FirstGrantThatOpensTheFolderEndsTheLadder) {
  h.files.Lock(folder);
  h.processes.onCommand = [&](const RecordingProcesses::Call&) {
    h.files.Unlock(folder);
    return 0;
  };
  EXPECT_TRUE(UnlockProtectedFolder(h.context, folder));
  EXPECT_EQ(CommandLines(), std::vector<std::wstring>{Grant(folder, L"Todos:F /NOPROPAGATE")});
  EXPECT_TRUE(NothingInTempOrWork());
}

TEST_F(AccessLadders, NonZeroExitCodeRetriesWithTheOtherSpellingInTheSameStep) {
  h.files.Lock(folder);
  h.processes.onCommand = [&](const RecordingProcesses::Call& call) -> std::optional<int32_t> {
    if (call.commandLine.find(L"Everyone") != std::wstring::npos) h.files.Unlock(folder);
    return call.minimised ? 1 : 0;
  };
  EXPECT_TRUE(UnlockProtectedFolder(h.context, folder));
  EXPECT_EQ(CommandLines(), (std::vector<std::wstring>{Grant(folder, L"Todos:F /NOPROPAGATE"),
                                                       Grant(folder, L"Todos:F /NOPROPAGATE"),
                                                       Grant(folder, L"Everyone:F /NOPROPAGATE")}));
  EXPECT_TRUE(h.processes.calls[1].minimised);
  EXPECT_TRUE(h.processes.calls[2].minimised);
}

TEST_F(AccessLadders, AllTenStepsRunWhenNothingHelps) {
  h.files.Lock(folder);
  h.processes.onCommand = [](const RecordingProcesses::Call&) { return 0; };
  EXPECT_FALSE(UnlockProtectedFolder(h.context, folder));

  EXPECT_EQ(CommandLines(), (std::vector<std::wstring>{
                                Grant(folder, L"Todos:F /NOPROPAGATE"),
                                Grant(folder, L"Todos:F /NOPROPAGATE"),
                                Grant(folder, L"Todos:F"),
                                Grant(folder, L"Todos:F /FORCE"),
                                Grant(folder, L"Todos:RXDWOPU /NOPROPAGATE"),
                                Batch(folder), Batch(folder), Batch(folder), Batch(folder),
                                Batch(folder)}));
  const auto& calls = h.processes.calls;
  EXPECT_EQ(calls[5].batch, BatchBytes(GrantBatchLines(GrantBatch::Plain, names, tools)));
  EXPECT_EQ(calls[6].batch, BatchBytes(GrantBatchLines(GrantBatch::WithOwnership, names, tools)));
  EXPECT_EQ(calls[7].batch,
            BatchBytes(GrantBatchLines(GrantBatch::WithOwnershipAndNames, names, tools)));
  EXPECT_EQ(calls[8].batch, BatchBytes(RevokeThenGrantBatchLines(names, tools)));
  EXPECT_EQ(calls[9].batch, BatchBytes(RevokeFirstBatchLines(names, tools)));
  // The account's names reach the batch in the ANSI code page; the environment's never do.
  EXPECT_NE(calls[7].batch.find("\"Maria Jos\xE9\":f\r\n"), std::string::npos);
  EXPECT_NE(calls[7].batch.find("\"ESCRITORIO\":f\r\n"), std::string::npos);
  for (const auto& call : calls) {
    EXPECT_EQ(call.batch.find("Intrusa"), std::string::npos);
    EXPECT_EQ(call.batch.find("OUTRO"), std::string::npos);
  }
  EXPECT_EQ(h.time.passes, 16);  // eight after each of the two revoke batches
  EXPECT_TRUE(NothingInTempOrWork());
}

// The minimised grants fail, so that the two steps that retry with the other spelling do.
TEST_F(AccessLadders, EveryUnlockStepRunsItsCommandsWithItsRunner) {
  h.files.Lock(folder);
  h.processes.onCommand = [](const RecordingProcesses::Call& call) {
    return call.minimised ? 1 : 0;
  };
  EXPECT_FALSE(UnlockProtectedFolder(h.context, folder));
  const bool hidden = false;
  const bool minimised = true;
  EXPECT_EQ(Runs(), (std::vector<Run>{
                        {Grant(folder, L"Todos:F /NOPROPAGATE"), hidden},
                        {Grant(folder, L"Todos:F /NOPROPAGATE"), minimised},
                        {Grant(folder, L"Everyone:F /NOPROPAGATE"), minimised},
                        {Grant(folder, L"Todos:F"), minimised},
                        {Grant(folder, L"Everyone:F"), minimised},
                        {Grant(folder, L"Todos:F /FORCE"), minimised},
                        {Grant(folder, L"Todos:RXDWOPU /NOPROPAGATE"), hidden},
                        {Batch(folder), hidden},
                        {Batch(folder), hidden},
                        {Batch(folder), hidden},
                        {Batch(folder), hidden},
                        {Batch(folder), hidden},
                    }));
}

// The content folder stays locked whatever runs: every step runs once, no exit code counts,
// and the entries stay where they are.
TEST_F(AccessLadders, EveryRestoreStepRunsItsCommandWithItsRunner) {
  auto inner = tmp.path() / test::HostName(protectedName) / test::HostName(protectedName + L"\u00A0");
  std::ofstream(inner / test::HostName(L"nota.txt")) << "texto";
  h.files.Lock(content);
  h.processes.onCommand = [](const RecordingProcesses::Call&) { return 1; };
  EXPECT_FALSE(RestoreAccessRights(h.context, folder));
  const bool hidden = false;
  const bool minimised = true;
  EXPECT_EQ(Runs(), (std::vector<Run>{
                        {Grant(content, L"Todos:F /NOPROPAGATE"), hidden},
                        {Grant(content, L"Everyone:F /NOPROPAGATE"), hidden},
                        {Grant(content, L"Todos:F /NOPROPAGATE"), minimised},
                        {Grant(content, L"Everyone:F /NOPROPAGATE"), minimised},
                        {Grant(content, L"Todos:F"), minimised},
                        {Grant(content, L"Everyone:F"), minimised},
                        {Grant(content, L"Todos:F /FORCE"), minimised},
                        {Grant(content, L"Todos:RXDWOPU /NOPROPAGATE"), hidden},
                        {Batch(content), hidden},
                        {Batch(content), hidden},
                        {Batch(content), hidden},
                    }));
  const auto& calls = h.processes.calls;
  ASSERT_EQ(calls.size(), 11u);
  EXPECT_EQ(calls[8].batch, BatchBytes(GrantBatchLines(GrantBatch::Plain, names, tools)));
  EXPECT_EQ(calls[9].batch, BatchBytes(GrantBatchLines(GrantBatch::WithOwnership, names, tools)));
  EXPECT_EQ(calls[10].batch,
            BatchBytes(GrantBatchLines(GrantBatch::WithOwnershipAndNames, names, tools)));
  EXPECT_EQ(h.time.passes, 0);
  EXPECT_TRUE(fs::exists(inner / test::HostName(L"nota.txt")));
  EXPECT_TRUE(NothingInTempOrWork());
}

TEST_F(AccessLadders, ExitCodeOfAStepWithoutRetryDecidesNothing) {
  h.files.Lock(folder);
  h.processes.onCommand = [&](const RecordingProcesses::Call& call) -> std::optional<int32_t> {
    if (call.commandLine == Grant(folder, L"Todos:F /FORCE")) h.files.Unlock(folder);
    return std::nullopt;  // no command can even start
  };
  EXPECT_TRUE(UnlockProtectedFolder(h.context, folder));
  EXPECT_EQ(h.processes.calls.size(), 6u);  // steps 1 and 2 each tried the other spelling
}

// The batch is made in a new work folder, never in TEMP, where every program of the user
// can plant a file or redirect the folder: held while cmd runs, removed with its folder
// afterwards. A work root that fails its check makes no batch, as a command that did not
// start.
TEST_F(AccessLadders, TheBatchRunsFromAWorkFolderOfItsOwnNeverFromTemp) {
  const std::wstring root = test::WindowsPathOf(h.workRoot.path());
  std::vector<std::optional<bool>> changeableWhileRunning;
  h.processes.onCommand = [&](const RecordingProcesses::Call& call) {
    const std::wstring folderName =
        call.batchFile.substr(root.size() + 1, call.batchFile.rfind(L'\\') - root.size() - 1);
    changeableWhileRunning.push_back(
        test::OthersCanChange(h.workRoot.path() / test::HostName(folderName) / "dp.bat"));
    return 0;
  };
  RunAccessBatch(h.context, std::vector<std::wstring>{L"@echo off"}, folder);
  RunAccessBatch(h.context, std::vector<std::wstring>{L"@echo off"}, folder);
  ASSERT_EQ(h.processes.calls.size(), 2u);
  for (const auto& call : h.processes.calls) {
    EXPECT_EQ(call.batch, "@echo off\r\n");
    EXPECT_TRUE(call.batchFile.starts_with(root + L"\\Cofrix-")) << test::HostName(call.batchFile);
    EXPECT_TRUE(call.batchFile.ends_with(L"\\dp.bat"));
    EXPECT_EQ(call.commandLine, AccessBatchCommand(tools, call.batchFile, folder));
  }
  EXPECT_NE(h.processes.calls[0].batchFile, h.processes.calls[1].batchFile);
  EXPECT_EQ(changeableWhileRunning, (std::vector<std::optional<bool>>{false, false}));
  EXPECT_TRUE(NothingInTempOrWork());

  h.work.fit = false;
  RunAccessBatch(h.context, std::vector<std::wstring>{L"@echo off"}, folder, 8);
  EXPECT_EQ(h.processes.calls.size(), 2u);
  EXPECT_EQ(h.time.passes, 8);
}

// The lines hold the account's names in double quotes: a name that could end the quote or
// the line, or that the ANSI code page would write as another character (a full-width
// quote as '"'), keeps the batch steps that name it from running at all, as a command
// that did not start; the others still run.
TEST_F(AccessLadders, ABatchThatWouldHoldANameUnsafelyDoesNotRun) {
  struct Case {
    platform::AccountName account;
    size_t batchesRun;  // the two without names, and the one without the domain
  } cases[] = {
      {{L"ESCRITORIO", L"Ana\" & calc & \""}, 2},
      {{L"ESCRITORIO", L"Ana\r\ncalc"}, 2},
      {{L"ESCRITORIO", L"Ana\x1A"}, 2},
      {{L"ESCRITORIO", L"Ana\uFF02 & calc & \uFF02"}, 2},
      {{L"ESCRITORIO", L"Ana\u4E00"}, 2},
      {{L"ESCRI\nTORIO", L"Ana"}, 3},
  };
  h.files.Lock(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(test::HostName(c.account.domain + L"\\" + c.account.user));
    h.system.account = c.account;
    h.processes.calls.clear();
    h.time.passes = 0;
    EXPECT_FALSE(UnlockProtectedFolder(h.context, folder));
    std::vector<std::wstring> expected{Grant(folder, L"Todos:F /NOPROPAGATE"),
                                       Grant(folder, L"Todos:F /NOPROPAGATE"),
                                       Grant(folder, L"Todos:F"),
                                       Grant(folder, L"Todos:F /FORCE"),
                                       Grant(folder, L"Todos:RXDWOPU /NOPROPAGATE")};
    expected.insert(expected.end(), c.batchesRun, Batch(folder));
    EXPECT_EQ(CommandLines(), expected);
    EXPECT_EQ(h.time.passes, 16);
    EXPECT_TRUE(NothingInTempOrWork());
  }
}

// cmd by its full path, without the registry's AutoRun (/d) or delayed expansion (/v:off);
// the batch's path quoted, so that a folder named with & or blanks stays one path.
TEST_F(AccessLadders, TheCommandQuotesTheBatchAndTheTarget) {
  const std::wstring batch = L"C:\\Users\\u\\a&b c\\dp.bat";
  EXPECT_EQ(AccessBatchCommand(tools, batch, L"D:\\a & b ^c"),
            L"\"C:\\Windows\\system32\\cmd.exe\" /d /v:off /s /c "
            L"\"\"C:\\Users\\u\\a&b c\\dp.bat\" \"D:\\a & b ^c\"\"");
}

TEST_F(AccessLadders, FolderWithAPercentSignReachesCmdThroughAVariable) {
  EXPECT_EQ(AccessBatchCommand(tools, L"C:\\W\\dp.bat", L"D:\\100%PATH%&x"),
            L"\"C:\\Windows\\system32\\cmd.exe\" /d /v:off /s /c "
            L"\"\"C:\\W\\dp.bat\" \"%DP_TARGET%\"\"");

  // The variable goes to the child alone: this process's environment never holds it.
  std::vector<std::wstring> ownValues;
  h.processes.onCommand = [&](const RecordingProcesses::Call&) {
    ownValues.push_back(h.host.system.Environment(kBatchTargetVariable));
    return 0;
  };
  RunAccessBatch(h.context, std::vector<std::wstring>{L"@echo off"}, L"D:\\100%PATH%&x");
  RunAccessBatch(h.context, std::vector<std::wstring>{L"@echo off"}, L"D:\\a & b ^c");
  ASSERT_EQ(h.processes.calls.size(), 2u);
  const std::vector<platform::EnvironmentVariable> target{
      {kBatchTargetVariable, L"D:\\100%PATH%&x"}};
  EXPECT_EQ(h.processes.calls[0].addedEnvironment, target);
  EXPECT_TRUE(h.processes.calls[1].addedEnvironment.empty());
  EXPECT_EQ(ownValues, (std::vector<std::wstring>{L"", L""}));
}

// Nothing is held where no content folder is, so no command runs on its name.
TEST_F(AccessLadders, RestoringWithoutAContentFolderRunsNothing) {
  fs::remove(tmp.path() / test::HostName(protectedName) / test::HostName(protectedName + L"\u00A0"));
  fs::create_directories(tmp.path() / test::HostName(protectedName) / test::HostName(L"kept"));
  EXPECT_TRUE(RestoreAccessRights(h.context, folder));
  EXPECT_TRUE(CommandLines().empty());
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(protectedName) / test::HostName(L"kept")));
}

TEST_F(AccessLadders, RestoringMovesTheEntriesBackAndRemovesTheContentFolder) {
  auto inner = tmp.path() / test::HostName(protectedName) / test::HostName(protectedName + L"\u00A0");
  std::ofstream(inner / test::HostName(L"nota.txt")) << "texto";
  fs::create_directories(inner / test::HostName(L"Sub pasta") / test::HostName(L"mais"));
  std::ofstream(inner / test::HostName(L"desktop.ini")) << "[.ShellClassInfo]";
  h.files.Lock(content);
  h.processes.onCommand = [&](const RecordingProcesses::Call& call) {
    if (call.commandLine == Grant(content, L"Everyone:F")) h.files.Unlock(content);
    return 0;
  };
  RestoreAccessRights(h.context, folder);

  EXPECT_EQ(h.processes.calls.size(), 6u);
  EXPECT_TRUE(h.processes.calls[2].minimised);
  EXPECT_FALSE(h.processes.calls[1].minimised);
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(protectedName) / test::HostName(L"nota.txt")));
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(protectedName) / test::HostName(L"Sub pasta") / test::HostName(L"mais")));
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(protectedName) / test::HostName(L"desktop.ini")));
  EXPECT_FALSE(fs::exists(inner));
}

TEST_F(AccessLadders, AnEntryThatExistsAboveStaysInTheContentFolder) {
  auto inner = tmp.path() / test::HostName(protectedName) / test::HostName(protectedName + L"\u00A0");
  std::ofstream(inner / test::HostName(L"a.txt")) << "inner";
  std::ofstream(tmp.path() / test::HostName(protectedName) / test::HostName(L"a.txt")) << "outer";
  std::ofstream(inner / test::HostName(L"b.txt")) << "b";
  RestoreAccessRights(h.context, folder);
  EXPECT_TRUE(fs::exists(inner / test::HostName(L"a.txt")));
  EXPECT_TRUE(fs::exists(tmp.path() / test::HostName(protectedName) / test::HostName(L"b.txt")));
  std::ifstream outer(tmp.path() / test::HostName(protectedName) / test::HostName(L"a.txt"));
  std::string text;
  outer >> text;
  EXPECT_EQ(text, "outer");
}

TEST_F(AccessLadders, GrantsOnlySubfoldersMarkedWithANoBreakSpace) {
  auto plain = tmp.path() / test::HostName(L"Fotos");
  fs::create_directories(plain / test::HostName(L"Fotos\u00A0"));
  fs::create_directories(plain / test::HostName(L"Outra"));
  std::ofstream(plain / test::HostName(L"arquivo\u00A0")) << "";
  GrantMarkedSubfolders(h.context, test::WindowsPathOf(plain));
  EXPECT_EQ(CommandLines(), std::vector<std::wstring>{Grant(
                                test::WindowsPathOf(plain / test::HostName(L"Fotos\u00A0")), L"Todos:F /NOPROPAGATE")});
}

}  // namespace
}  // namespace cofrix::engine
