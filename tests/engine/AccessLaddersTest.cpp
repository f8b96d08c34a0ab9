#include "engine/AccessLadders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/AccessBatch.h"
#include "engine/AccessBatchLines.h"
#include "platform/Text.h"
#include "support/EngineHarness.h"
#include "support/HeldFiles.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"
#include "system/CommandRunner.h"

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
    temp = test::WindowsPathOf(tmp.path() / test::HostName(L"temp"));
    h.system.environment[L"TEMP"] = temp;
    h.system.environment[L"USERNAME"] = L"Maria José";
    shortTemp = system::GetShortPath(h.platform.volumes, temp);
    h.processes.batchFile = shortTemp + L"\\dp.bat";
  }

  std::vector<std::wstring> CommandLines() const {
    std::vector<std::wstring> lines;
    for (const auto& call : h.processes.calls) lines.push_back(call.commandLine);
    return lines;
  }

  // Each command line with its runner: minimised (RunAndWait) or hidden (ShellAndWait).
  using Run = std::pair<std::wstring, bool>;
  std::vector<Run> Runs() const {
    std::vector<Run> runs;
    for (const auto& call : h.processes.calls) runs.emplace_back(call.commandLine, call.minimised);
    return runs;
  }

  std::wstring Grant(const std::wstring& target, const std::wstring& rest) const {
    return L"fileacl \"" + target + L"\" /S " + rest;
  }

  std::wstring Batch(const std::wstring& target) const {
    return L"cmd /c " + shortTemp + L"\\dp.bat \"" + target + L"\"";
  }

  static std::string BatchBytes(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const auto& line : lines) text += line + L"\r\n";
    return platform::WideToAnsi(text);
  }

  test::TempFolder tmp;
  test::EngineHarness h;
  const std::wstring protectedName = L"Fotos.{00021401-0000-0000-C000-000000000045}";
  std::wstring folder, content, temp, shortTemp;
  const BatchNames names{L"Todos", L"Everyone", L"ESCRITORIO", L"Maria José"};
};

TEST_F(AccessLadders, FirstGrantThatOpensTheFolderEndsTheLadder) {
  h.files.Lock(folder);
  h.processes.onCommand = [&](const RecordingProcesses::Call&) {
    h.files.Unlock(folder);
    return 0;
  };
  EXPECT_TRUE(UnlockProtectedFolder(h.context, folder));
  EXPECT_EQ(CommandLines(), std::vector<std::wstring>{Grant(folder, L"Todos:F /NOPROPAGATE")});
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(L"temp") / test::HostName(L"dp.bat")));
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
  EXPECT_EQ(calls[5].batch, BatchBytes(GrantBatchLines(GrantBatch::Plain, names)));
  EXPECT_EQ(calls[6].batch, BatchBytes(GrantBatchLines(GrantBatch::WithOwnership, names)));
  EXPECT_EQ(calls[7].batch, BatchBytes(GrantBatchLines(GrantBatch::WithOwnershipAndNames, names)));
  EXPECT_EQ(calls[8].batch, BatchBytes(RevokeThenGrantBatchLines(names)));
  EXPECT_EQ(calls[9].batch, BatchBytes(RevokeFirstBatchLines(names)));
  // The user name reaches the batch in the ANSI code page.
  EXPECT_NE(calls[7].batch.find("\"Maria Jos\xE9\":f\r\n"), std::string::npos);
  EXPECT_EQ(h.time.passes, 16);  // eight after each of the two revoke batches
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(L"temp") / test::HostName(L"dp.bat")));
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
  EXPECT_EQ(calls[8].batch, BatchBytes(GrantBatchLines(GrantBatch::Plain, names)));
  EXPECT_EQ(calls[9].batch, BatchBytes(GrantBatchLines(GrantBatch::WithOwnership, names)));
  EXPECT_EQ(calls[10].batch, BatchBytes(GrantBatchLines(GrantBatch::WithOwnershipAndNames, names)));
  EXPECT_EQ(h.time.passes, 0);
  EXPECT_TRUE(fs::exists(inner / test::HostName(L"nota.txt")));
  EXPECT_FALSE(fs::exists(tmp.path() / test::HostName(L"temp") / test::HostName(L"dp.bat")));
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

// A file put at "dp.bat" beforehand is never what cmd runs: it goes, and the batch is
// written anew and held while cmd runs. One that cannot go leaves the step without its
// command, as a command that could not start.
TEST_F(AccessLadders, AFilePlantedAtTheBatchNameIsNeverWhatCmdRuns) {
  const fs::path planted = tmp.path() / test::HostName(L"temp") / test::HostName(L"dp.bat");
  std::optional<bool> changeableWhileRunning;
  h.processes.onCommand = [&](const RecordingProcesses::Call&) {
    changeableWhileRunning = test::OthersCanChange(planted);
    return 0;
  };
  std::ofstream(planted, std::ios::binary) << "@echo planted\r\n";
  RunAccessBatch(h.context, {L"@echo off"}, folder);
  ASSERT_EQ(h.processes.calls.size(), 1u);
  EXPECT_EQ(h.processes.calls[0].batch, "@echo off\r\n");
  EXPECT_EQ(changeableWhileRunning, false);
  EXPECT_FALSE(fs::exists(planted));

  std::ofstream(planted, std::ios::binary) << "@echo planted\r\n";
  ASSERT_TRUE(h.files.SetAttributes(test::WindowsPathOf(planted), platform::attr::kReadOnly));
  RunAccessBatch(h.context, {L"@echo off"}, folder, 8);
  EXPECT_EQ(h.processes.calls.size(), 1u);
  EXPECT_EQ(h.time.passes, 8);
  std::ifstream kept(planted, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "@echo planted\r\n");
  ASSERT_TRUE(h.files.SetAttributes(test::WindowsPathOf(planted), platform::attr::kNormal));
}

TEST_F(AccessLadders, FolderWithAPercentSignReachesCmdThroughAVariable) {
  EXPECT_EQ(AccessBatchCommand(L"C:\\TEMP", L"D:\\100%PATH%&x"),
            L"cmd /c C:\\TEMP\\dp.bat \"%DP_TARGET%\"");
  EXPECT_EQ(AccessBatchCommand(L"C:\\TEMP", L"D:\\a & b ^c"), L"cmd /c C:\\TEMP\\dp.bat \"D:\\a & b ^c\"");

  // The variable goes to the child alone: this process's environment never holds it.
  std::vector<std::wstring> ownValues;
  h.processes.onCommand = [&](const RecordingProcesses::Call&) {
    ownValues.push_back(h.host.system.Environment(kBatchTargetVariable));
    return 0;
  };
  RunAccessBatch(h.context, {L"@echo off"}, L"D:\\100%PATH%&x");
  RunAccessBatch(h.context, {L"@echo off"}, L"D:\\a & b ^c");
  ASSERT_EQ(h.processes.calls.size(), 2u);
  const std::vector<platform::EnvironmentVariable> target{
      {kBatchTargetVariable, L"D:\\100%PATH%&x"}};
  EXPECT_EQ(h.processes.calls[0].addedEnvironment, target);
  EXPECT_TRUE(h.processes.calls[1].addedEnvironment.empty());
  EXPECT_EQ(ownValues, (std::vector<std::wstring>{L"", L""}));
}

TEST_F(AccessLadders, RestoringWithoutAContentFolderStopsAfterOneGrant) {
  fs::remove(tmp.path() / test::HostName(protectedName) / test::HostName(protectedName + L"\u00A0"));
  fs::create_directories(tmp.path() / test::HostName(protectedName) / test::HostName(L"kept"));
  RestoreAccessRights(h.context, folder);
  EXPECT_EQ(CommandLines(), std::vector<std::wstring>{Grant(content, L"Todos:F /NOPROPAGATE")});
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
