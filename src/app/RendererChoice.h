#pragma once
// Which renderer shows the program's windows: COFRIX_UI names one ("tty" or "headless");
// without it, a system that shows windows (Windows) or a terminal on standard input means
// someone is there to be asked.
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

// The renderer of the running program. Where the system cannot give one for a user (a
// Windows session that refuses windows), the headless one serves instead.
ChosenRenderer CreateRenderer(platform::SystemInfo& system,
                              const forms::UserRendererFactory& createUserRenderer);

}  // namespace cofrix::app
