#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/Win32EventPump.h"

namespace cofrix::platform::win32 {
namespace {

constexpr UINT kProbeMessage = WM_APP + 7;
int receivedProbes = 0;

LRESULT CALLBACK ProbeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbeMessage) {
    ++receivedProbes;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class Win32EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ProbeProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"CofrixPumpProbe";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, L"CofrixPumpProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    receivedProbes = 0;
  }
  void TearDown() override { DestroyWindow(window); }

  HWND window = nullptr;
};

TEST_F(Win32EventPumpTest, DispatchesEveryPendingMessage) {
  PostMessageW(window, kProbeMessage, 0, 0);
  PostMessageW(window, kProbeMessage, 0, 0);
  Win32EventPump().ProcessPendingEvents();
  EXPECT_EQ(receivedProbes, 2);
}

// A quit request reached inside a wait belongs to the program's own loop.
TEST_F(Win32EventPumpTest, LeavesAQuitRequestForTheMessageLoop) {
  PostQuitMessage(3);
  Win32EventPump().ProcessPendingEvents();
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
}  // namespace cofrix::platform::win32
