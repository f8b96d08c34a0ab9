#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win32/CommandLineTail.h"
#include "platform/win32/KnownFolders.h"
#include "platform/win32/Win32SystemInfo.h"
#include "support/win32/ProcessStateScopes.h"

namespace cofrix::platform::win32 {
namespace {

constexpr int kCsidlPrinters = 0x04;
constexpr int kCsidlDesktopDirectory = 0x10;
constexpr int kCsidlWindows = 0x24;

struct TailCase {
  const wchar_t* commandLine;
  const wchar_t* tail;
};

const TailCase kTailCases[] = {
    {L"\"C:\\Program Files\\Cofrix\\Cofrix.exe\" (P)C:\\Dados\\Fotos", L"(P)C:\\Dados\\Fotos"},
    {L"\"C:\\Program Files\\Cofrix\\Cofrix.exe\" (D)\"C:\\Meus dados\"", L"(D)\"C:\\Meus dados\""},
    {L"Cofrix.exe (A)C:\\a  b ", L"(A)C:\\a  b "},
    {L"Cofrix.exe \t  (P)x", L"(P)x"},
    {L"\"C:\\Cofrix.exe\"", L""},
    {L"Cofrix.exe", L""},
    {L"Cofrix.exe   ", L""},
    // A quote inside the name only shields the blanks up to the next quote.
    {L"C:\\\"Program Files\"\\Cofrix.exe (P)x", L"(P)x"},
    {L"\"C:\\Cofrix.exe\"(P)x y", L"y"},
    {L"\"C:\\unclosed quote (P)x", L""},
};

TEST(Win32CommandLineTail, SkipsTheProgramNameAsTheRuntimeDoes) {
  for (const TailCase& tailCase : kTailCases) {
    SCOPED_TRACE(testing::Message() << std::filesystem::path(tailCase.commandLine).string());
    EXPECT_EQ(ArgumentsAfterProgramName(tailCase.commandLine), tailCase.tail);
  }
}

TEST(Win32KnownFolders, ParentFolderKeepsTheBackslashOfARootOnly) {
  EXPECT_EQ(ParentFolder(L"C:\\Cofrix.exe"), L"C:\\");
  EXPECT_EQ(ParentFolder(L"C:\\Program Files\\Cofrix\\Cofrix.exe"), L"C:\\Program Files\\Cofrix");
  EXPECT_EQ(ParentFolder(L"\\\\server\\share\\Cofrix.exe"), L"\\\\server\\share");
}

TEST(Win32SystemInfo, ProgramDirectoryHoldsTheRunningProgram) {
  std::wstring folder = Win32SystemInfo().ProgramDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), L'\\');
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) /
                                      std::filesystem::path(ProgramPath()).filename()));
}

TEST(Win32SystemInfo, SpecialFoldersWithAPathAndWithout) {
  Win32SystemInfo system;
  std::wstring desktop = system.SpecialFolder(kCsidlDesktopDirectory);
  ASSERT_FALSE(desktop.empty());
  EXPECT_TRUE(std::filesystem::is_directory(desktop));
  EXPECT_EQ(system.SpecialFolder(kCsidlDesktopDirectory), desktop);
  EXPECT_FALSE(system.SpecialFolder(kCsidlWindows).empty());
  // Printers exist in the shell only.
  EXPECT_EQ(system.SpecialFolder(kCsidlPrinters), L"");
  EXPECT_EQ(system.SpecialFolder(0x7FFF), L"");
}

TEST(Win32SystemInfo, EnvironmentReadsValuesOfAnyLength) {
  std::wstring longValue(3000, L'x');
  longValue += L"ção";
  cofrix::test::win32::EnvironmentScope set(L"COFRIX_TEST_VALUE", longValue);
  cofrix::test::win32::EnvironmentScope unset(L"COFRIX_TEST_UNSET", std::nullopt);
  Win32SystemInfo system;
  EXPECT_EQ(system.Environment(L"COFRIX_TEST_VALUE"), longValue);
  EXPECT_EQ(system.Environment(L"COFRIX_TEST_UNSET"), L"");
}

TEST(Win32SystemInfo, ReportsAnNtFamilySystemAndAnOwner) {
  Win32SystemInfo system;
  OsVersionRecord version = system.OsVersion();
  EXPECT_EQ(version.platformId, 2u);
  EXPECT_GE(version.majorVersion, 5u);
  EXPECT_GT(version.buildNumber, 0u);
  EXPECT_FALSE(system.OwnerName().empty());
}

}  // namespace
}  // namespace cofrix::platform::win32
