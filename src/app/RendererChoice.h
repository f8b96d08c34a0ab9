#pragma once
// Which renderer shows the program's windows. A program that takes its headless interface
// from the environment (the Linux program, and the Windows program's test build) lets
// COFRIX_UI name one ("tty" or "headless"); without it, a system that shows windows
// (Windows) or a terminal on standard input means someone is there to be asked. The
// Windows program itself never lets its environment choose: it runs with administrator
// rights, and the user's programs set its environment (HKCU\Environment).
#include <memory>
#include <string>

#include "platform/SystemInfo.h"
#include "forms/HeadlessRenderer.h"
#include "forms/Renderer.h"

namespace cofrix::app {

enum class RendererKind { User, Headless };

// The kind asked for by the setting (empty when unset) and whether someone is there.
RendererKind ChooseRendererKind(const std::wstring& setting, bool someoneThere);

struct ChosenRenderer {
  // Nothing when the headless renderer's files in the environment failed; problem says how.
  std::unique_ptr<forms::Renderer> renderer;
  // The same renderer when it is the headless one.
  forms::HeadlessRenderer* headless = nullptr;
  std::wstring problem;
};

// The renderer the environment asks for (COFRIX_UI), with the answers and the transcript it
// names (forms/HeadlessSetup.h). Where the system cannot give one for a user (a Windows
// session that refuses windows), the headless one serves instead.
ChosenRenderer RendererFromEnvironment(platform::SystemInfo& system,
                                       const forms::UserRendererFactory& createUserRenderer);

// The user's renderer, whatever the environment says; where the system cannot give one, a
// headless renderer that closes every prompt, gives every message box its default and
// records nothing.
ChosenRenderer UserRenderer(const forms::UserRendererFactory& createUserRenderer);

// The renderer of the running program: one of the two above, as the build chose by the
// file of app/renderer-settings/ it links. The Linux program takes the environment's, part
// of its outside interface; the Windows program takes the user's, and only its test build
// the environment's.
ChosenRenderer ProgramRenderer(platform::SystemInfo& system,
                               const forms::UserRendererFactory& createUserRenderer);

}  // namespace cofrix::app
