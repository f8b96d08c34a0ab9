#include "engine/AccessBatchLines.h"
#include "engine/CommandLines.h"

#include <gtest/gtest.h>

namespace cofrix::engine {
namespace {

const BatchNames kNames{L"Todos", L"Everyone", L"ESCRITORIO", L"Maria José"};
const std::wstring kEnd = L"@if \"%ERRORLEVEL%\" == \"0\" goto fim";
const std::wstring kGood = L"@if \"%ERRORLEVEL%\" == \"0\" goto good";

TEST(CommandLines, FileaclLinesQuoteTheFolder) {
  const std::wstring folder = L"D:\\Docs\\Fotos.{00021401-0000-0000-C000-000000000045}";
  EXPECT_EQ(GrantAdminsCommand(folder),
            L"fileacl \"D:\\Docs\\Fotos.{00021401-0000-0000-C000-000000000045}\" /S "
            L"Administradores:F /NOPROPAGATE");
  EXPECT_EQ(DenyGroupCommand(folder, L"Todos"),
            L"fileacl \"D:\\Docs\\Fotos.{00021401-0000-0000-C000-000000000045}\" /D "
            L"Todos:RXWDOPU /NOPROPAGATE");
  EXPECT_EQ(DirectGrantCommand(L"C:\\a b", L"Everyone", L":F /FORCE"),
            L"fileacl \"C:\\a b\" /S Everyone:F /FORCE");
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
  EXPECT_EQ(GrantBatchLines(GrantBatch::Plain, kNames),
            (std::vector<std::wstring>{L"@echo off", L"echo s| cacls %1 /E /P Todos:f",
                                       L"echo s| cacls %1 /E /P Everyone:f"}));
  EXPECT_EQ(GrantBatchLines(GrantBatch::WithOwnership, kNames),
            (std::vector<std::wstring>{L"@echo off", L"TAKEOWN /F %1 /A",
                                       L"echo s| cacls %1 /E /P Todos:f",
                                       L"echo s| cacls %1 /E /P Everyone:f"}));
  EXPECT_EQ(GrantBatchLines(GrantBatch::WithOwnershipAndNames, kNames),
            (std::vector<std::wstring>{
                L"@echo off", L"TAKEOWN /F %1 /A", L"echo s| cacls %1 /E /P Todos:f",
                L"echo s| cacls %1 /E /P Everyone:f",
                L"echo s| cacls %1 /E /P Administradores:f",
                L"echo s| cacls %1 /E /P \"ESCRITORIO\":f",
                L"echo s| cacls %1 /E /P \"Maria José\":f"}));
}

TEST(AccessBatchLines, RevokeThenGrantBatch) {
  std::vector<std::wstring> expected{
      L"@echo off",
      L"TAKEOWN /F %1 /A",
      L"fileacl %1 /R Todos /NOPROPAGATE",
      L"fileacl %1 /R Everyone /NOPROPAGATE",
      L"echo s| cacls %1 /E /R Todos",
      L"echo s| cacls %1 /E /R Everyone",
      L"echo s| cacls %1 /E /P Administradores:f",
      L"echo s| cacls %1 /E /P \"Maria José\":f",
      L"cd %1",
      kEnd,
      L"fileacl %1 /S Todos:RXWDOPU /NOPROPAGATE",
      kEnd,
      L"fileacl %1 /S Everyone:RXWDOPU /NOPROPAGATE",
      kEnd,
      L"echo s| cacls %1 /E /P Todos:f",
      kEnd,
      L"echo s| cacls %1 /E /P Everyone:f",
      kEnd,
      L"fileacl %1 /S Todos:RXWDOPU",
      kEnd,
      L"fileacl %1 /S Everyone:RXWDOPU",
      kEnd,
      L":fim"};
  EXPECT_EQ(RevokeThenGrantBatchLines(kNames), expected);
}

TEST(AccessBatchLines, RevokeFirstBatch) {
  std::vector<std::wstring> expected{
      L"@echo off",
      L"echo s| cacls %1 /E /R Todos",
      kGood,
      L"echo s| cacls %1 /E /R Everyone",
      kGood,
      L"fileacl %1 /R Todos /NOPROPAGATE",
      kGood,
      L"fileacl %1 /R Everyone /NOPROPAGATE",
      kGood,
      L":good",
      L"cd %1",
      kEnd,
      L"TAKEOWN /F %1 /A",
      L"echo s| cacls %1 /E /P Administradores:f",
      L"cd %1",
      kEnd,
      L"echo s| cacls %1 /E /P \"ESCRITORIO\":f",
      L"cd %1",
      kEnd,
      L"echo s| cacls %1 /E /P \"Maria José\":f",
      L"cd %1",
      kEnd,
      L"fileacl %1 /S Todos:RXWDOPU /NOPROPAGATE",
      kEnd,
      L"fileacl %1 /S Everyone:RXWDOPU /NOPROPAGATE",
      kEnd,
      L"echo s| cacls %1 /E /P Todos:f",
      kEnd,
      L"echo s| cacls %1 /E /P Everyone:f",
      kEnd,
      L"fileacl %1 /S Todos:RXWDOPU",
      kEnd,
      L"fileacl %1 /S Everyone:RXWDOPU",
      kEnd,
      L":fim"};
  EXPECT_EQ(RevokeFirstBatchLines(kNames), expected);
}

// A user name is outside input: in a batch file a percent sign would expand a variable.
TEST(AccessBatchLines, PercentInANameIsTakenLiterally) {
  EXPECT_EQ(QuotedGrantLine(L"a%PATH%&b"), L"echo s| cacls %1 /E /P \"a%%PATH%%&b\":f");
}

}  // namespace
}  // namespace cofrix::engine
