#include <gtest/gtest.h>

#include "platform/win32/Win32Shell.h"
#include "support/TempFolder.h"

namespace cofrix::platform::win32 {
namespace {

TEST(Win32Shell, StartsExplorerOnAFolder) {
  cofrix::test::TempFolder temp;
  EXPECT_TRUE(Win32Shell().OpenInExplorer(temp.path().wstring()));
}

// No folder name holds a double quote; one here could only smuggle switches to Explorer.
TEST(Win32Shell, RefusesAFolderThatWouldBreakItsQuotes) {
  EXPECT_FALSE(Win32Shell().OpenInExplorer(L"C:\\Dados\" /root,C:\\Windows"));
}

// The help file may be missing beside the program; the shell then opens nothing.
TEST(Win32Shell, OpeningAMissingDocumentIsAFailure) {
  cofrix::test::TempFolder temp;
  EXPECT_FALSE(Win32Shell().OpenDocument((temp.path() / L"Cofrix.chm").wstring()));
}

}  // namespace
}  // namespace cofrix::platform::win32
