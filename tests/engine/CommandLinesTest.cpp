#include "engine/AccessBatchLines.h"
#include "engine/CommandLines.h"

#include <gtest/gtest.h>

#include "engine/ToolPaths.h"
#include "support/FakeSystemInfo.h"

namespace cofrix::engine {
namespace {

const BatchNames kNames{L"Todos", L"Everyone", L"ESCRITORIO", L"Maria José"};
const ToolPaths kTools{L"C:\\Windows\\system32\\cmd.exe", L"C:\\Windows\\system32\\cacls.exe",
                       L"C:\\Windows\\system32\\takeown.exe",
                       L"C:\\Arquivos de programas\\Cofrix\\fileacl.exe"};
const std::wstring kEnd = L"@if \"%ERRORLEVEL%\" == \"0\" goto fim";
const std::wstring kGood = L"@if \"%ERRORLEVEL%\" == \"0\" goto good";
// The tools as the lines name them.
const std::wstring kCacls = L"echo s| \"C:\\Windows\\system32\\cacls.exe\" %1 ";
const std::wstring kTakeown = L"\"C:\\Windows\\system32\\takeown.exe\" /F %1 /A";
const std::wstring kFileacl = L"\"C:\\Arquivos de programas\\Cofrix\\fileacl.exe\" %1 ";

TEST(ToolPaths, TheSystemsToolsComeFromItsFolderAndFileaclFromTheProgramsOwn) {
  test::FakeSystemInfo system;
  const ToolPaths tools = ToolsOf(system);
  EXPECT_EQ(tools.cmd, kTools.cmd);
  EXPECT_EQ(tools.cacls, kTools.cacls);
  EXPECT_EQ(tools.takeown, kTools.takeown);
  EXPECT_EQ(tools.fileacl, kTools.fileacl);
  // No system folder (Linux): bare names, which the process port never starts.
  system.folders.erase(0x25);
  EXPECT_EQ(ToolsOf(system).cmd, L"cmd.exe");
}

TEST(CommandLines, FileaclLinesNameTheToolByItsPathAndQuoteTheFolder) {
  const std::wstring folder = L"D:\\Docs\\Fotos.{00021401-0000-0000-C000-000000000045}";
  const std::wstring fileacl = L"\"C:\\Arquivos de programas\\Cofrix\\fileacl.exe\" ";
  EXPECT_EQ(GrantAdminsCommand(kTools, folder),
            fileacl + L"\"D:\\Docs\\Fotos.{00021401-0000-0000-C000-000000000045}\" /S "
                      L"Administradores:F /NOPROPAGATE");
  EXPECT_EQ(DenyGroupCommand(kTools, folder, L"Todos"),
            fileacl + L"\"D:\\Docs\\Fotos.{00021401-0000-0000-C000-000000000045}\" /D "
                      L"Todos:RXWDOPU /NOPROPAGATE");
  EXPECT_EQ(DirectGrantCommand(kTools, L"C:\\a b", L"Everyone", L":F /FORCE"),
            fileacl + L"\"C:\\a b\" /S Everyone:F /FORCE");
}

// Names that would change what runs if they reached a command line unquoted.
TEST(CommandLines, NoFolderNameEscapesItsQuotes) {
  struct Case {
    std::wstring folder;
    std::wstring quoted;
  } cases[] = {
      {L"C:\\a & b", L"\"C:\\a & b\""},
      {L"C:\\x^y|z", L"\"C:\\x^y|z\""},
      {L"C:\\100%PATH%", L"\"C:\\100%PATH%\""},
      {L"C:\\ação\u00A0", L"\"C:\\ação\u00A0\""},
      // A closing quote after a backslash would be read as an escaped quote.
      {L"C:\\", L"\"C:\\\\\""},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testing::Message() << testCase.quoted.size());
    EXPECT_EQ(QuotedArgument(testCase.folder), testCase.quoted);
  }
}

TEST(AccessBatchLines, GrantBatchesInTheirThreeForms) {
  EXPECT_EQ(GrantBatchLines(GrantBatch::Plain, kNames, kTools),
            (std::vector<std::wstring>{L"@echo off", kCacls + L"/E /P Todos:f",
                                       kCacls + L"/E /P Everyone:f"}));
  EXPECT_EQ(GrantBatchLines(GrantBatch::WithOwnership, kNames, kTools),
            (std::vector<std::wstring>{L"@echo off", kTakeown, kCacls + L"/E /P Todos:f",
                                       kCacls + L"/E /P Everyone:f"}));
  EXPECT_EQ(GrantBatchLines(GrantBatch::WithOwnershipAndNames, kNames, kTools),
            (std::vector<std::wstring>{
                L"@echo off", kTakeown, kCacls + L"/E /P Todos:f", kCacls + L"/E /P Everyone:f",
                kCacls + L"/E /P Administradores:f", kCacls + L"/E /P \"ESCRITORIO\":f",
                kCacls + L"/E /P \"Maria José\":f"}));
}

TEST(AccessBatchLines, RevokeThenGrantBatch) {
  std::vector<std::wstring> expected{
      L"@echo off",
      kTakeown,
      kFileacl + L"/R Todos /NOPROPAGATE",
      kFileacl + L"/R Everyone /NOPROPAGATE",
      kCacls + L"/E /R Todos",
      kCacls + L"/E /R Everyone",
      kCacls + L"/E /P Administradores:f",
      kCacls + L"/E /P \"Maria José\":f",
      L"cd %1",
      kEnd,
      kFileacl + L"/S Todos:RXWDOPU /NOPROPAGATE",
      kEnd,
      kFileacl + L"/S Everyone:RXWDOPU /NOPROPAGATE",
      kEnd,
      kCacls + L"/E /P Todos:f",
      kEnd,
      kCacls + L"/E /P Everyone:f",
      kEnd,
      kFileacl + L"/S Todos:RXWDOPU",
      kEnd,
      kFileacl + L"/S Everyone:RXWDOPU",
      kEnd,
      L":fim"};
  EXPECT_EQ(RevokeThenGrantBatchLines(kNames, kTools), expected);
}

TEST(AccessBatchLines, RevokeFirstBatch) {
  std::vector<std::wstring> expected{
      L"@echo off",
      kCacls + L"/E /R Todos",
      kGood,
      kCacls + L"/E /R Everyone",
      kGood,
      kFileacl + L"/R Todos /NOPROPAGATE",
      kGood,
      kFileacl + L"/R Everyone /NOPROPAGATE",
      kGood,
      L":good",
      L"cd %1",
      kEnd,
      kTakeown,
      kCacls + L"/E /P Administradores:f",
      L"cd %1",
      kEnd,
      kCacls + L"/E /P \"ESCRITORIO\":f",
      L"cd %1",
      kEnd,
      kCacls + L"/E /P \"Maria José\":f",
      L"cd %1",
      kEnd,
      kFileacl + L"/S Todos:RXWDOPU /NOPROPAGATE",
      kEnd,
      kFileacl + L"/S Everyone:RXWDOPU /NOPROPAGATE",
      kEnd,
      kCacls + L"/E /P Todos:f",
      kEnd,
      kCacls + L"/E /P Everyone:f",
      kEnd,
      kFileacl + L"/S Todos:RXWDOPU",
      kEnd,
      kFileacl + L"/S Everyone:RXWDOPU",
      kEnd,
      L":fim"};
  EXPECT_EQ(RevokeFirstBatchLines(kNames, kTools), expected);
}

// Names and paths are outside text in a batch that runs elevated: a percent sign is taken
// literally, and whatever would end a quote or a line, act as cmd's own syntax outside
// quotes, or be written as another character in the ANSI code page refuses the batch.
TEST(AccessBatchLines, WhatCannotStandInALineAsItIsRefusesTheBatch) {
  BatchNames names = kNames;
  names.user = L"a%PATH%&b^";
  ToolPaths tools = kTools;
  tools.fileacl = L"C:\\100%\\fileacl.exe";
  auto lines = RevokeThenGrantBatchLines(names, tools);
  ASSERT_TRUE(lines);
  EXPECT_EQ((*lines)[2], L"\"C:\\100%%\\fileacl.exe\" %1 /R Todos /NOPROPAGATE");
  EXPECT_EQ((*lines)[7], kCacls + L"/E /P \"a%%PATH%%&b^\":f");

  struct Case {
    const char* what;
    BatchNames names;
    ToolPaths tools;
  } refused[] = {
      {"a quote in the user", {L"Todos", L"Everyone", L"D", L"a\" & calc & \"b"}, kTools},
      {"a line break in the user", {L"Todos", L"Everyone", L"D", L"a\r\ncalc"}, kTools},
      {"a control character", {L"Todos", L"Everyone", L"D", L"a\x1Ab"}, kTools},
      {"a full-width quote", {L"Todos", L"Everyone", L"D", L"a\uFF02 & calc"}, kTools},
      {"a letter without ANSI form", {L"Todos", L"Everyone", L"D", L"a\u4E00"}, kTools},
      {"& in a bare group", {L"Todos&calc", L"Everyone", L"D", L"a"}, kTools},
      {"> in a bare group", {L"Todos", L"Every>one", L"D", L"a"}, kTools},
      {"a quote in a tool's path",
       kNames,
       {kTools.cmd, L"C:\\x\" & calc & \"\\cacls.exe", kTools.takeown, kTools.fileacl}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(RevokeThenGrantBatchLines(c.names, c.tools));
    EXPECT_FALSE(RevokeFirstBatchLines(c.names, c.tools));
    EXPECT_FALSE(GrantBatchLines(GrantBatch::WithOwnershipAndNames, c.names, c.tools));
  }
  // A batch is refused for what it holds: the domain is in two of them, the user in three,
  // neither in the first two grant batches.
  const BatchNames domainWithLineFeed{L"Todos", L"Everyone", L"D\ncalc", L"a"};
  EXPECT_FALSE(RevokeFirstBatchLines(domainWithLineFeed, kTools));
  EXPECT_FALSE(GrantBatchLines(GrantBatch::WithOwnershipAndNames, domainWithLineFeed, kTools));
  EXPECT_TRUE(RevokeThenGrantBatchLines(domainWithLineFeed, kTools));
  EXPECT_TRUE(GrantBatchLines(GrantBatch::WithOwnership, refused[0].names, kTools));
}

}  // namespace
}  // namespace cofrix::engine
