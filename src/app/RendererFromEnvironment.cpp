// Apart from RendererChoice.cpp so that a program which never reads these variables links
// none of their names: the Windows program's file must not hold them (a test reads it).
#include "app/RendererChoice.h"
#include "platform/UserInterface.h"
#include "forms/HeadlessSetup.h"

namespace cofrix::app {

namespace {
constexpr wchar_t kUiVariable[] = L"COFRIX_UI";
}  // namespace

ChosenRenderer RendererFromEnvironment(platform::SystemInfo& system,
                                       const forms::UserRendererFactory& createUserRenderer) {
  const bool someoneThere =
      platform::ShowsWindowsByDefault() || platform::StandardInputIsTerminal();
  RendererKind kind = ChooseRendererKind(system.Environment(kUiVariable), someoneThere);
  ChosenRenderer chosen;
  if (kind == RendererKind::User) chosen.renderer = createUserRenderer();
  if (chosen.renderer) return chosen;
  auto headless = forms::HeadlessRendererFromEnvironment(system, &chosen.problem);
  chosen.headless = headless.get();
  chosen.renderer = std::move(headless);
  return chosen;
}

}  // namespace cofrix::app
