#include <windows.h>

#include "app/Main.h"
#include "platform/win32/LibrarySearch.h"
#include "renderers/win32/VisualStyles.h"
#include "renderers/win32/Win32Renderer.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  cofrix::platform::win32::LoadLibrariesFromTheSystemFolderOnly();
  cofrix::renderers::win32::VisualStyles styles;
  return cofrix::app::Main(
      []() -> std::unique_ptr<cofrix::forms::Renderer> {
        return cofrix::renderers::win32::Win32Renderer::Create();
      });
}
