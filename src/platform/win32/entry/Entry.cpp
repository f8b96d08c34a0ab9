#include <windows.h>

#include "app/Main.h"
#include "platform/win32/VisualStyles.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  cofrix::platform::win32::VisualStyles styles;
  return cofrix::app::Main();
}
