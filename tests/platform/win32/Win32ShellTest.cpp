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

}  // namespace
}  // namespace cofrix::platform::win32
