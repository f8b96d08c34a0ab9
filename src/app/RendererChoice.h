#pragma once
// Which renderer shows the program's windows: COFRIX_UI names one ("tty" or "headless");
// without it, a terminal on standard input means someone is there to be asked.
#include <memory>

#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "ui/Renderer.h"

namespace cofrix::app {

enum class RendererKind { User, Headless };

// The kind asked for by the setting (empty when unset) and the terminal fact.
RendererKind ChooseRendererKind(const std::wstring& setting, bool inputIsTerminal);

// The renderer of the running program. Where the system has no renderer for a user yet
// (the Windows build, until its native one exists), the headless one serves instead.
std::unique_ptr<ui::Renderer> CreateRenderer(platform::SystemInfo& system,
                                             platform::FileSystem& files);

}  // namespace cofrix::app
