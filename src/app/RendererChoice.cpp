#include "app/RendererChoice.h"

namespace cofrix::app {

RendererKind ChooseRendererKind(const std::wstring& setting, bool someoneThere) {
  if (setting == L"headless") return RendererKind::Headless;
  if (setting == L"tty") return RendererKind::User;
  return someoneThere ? RendererKind::User : RendererKind::Headless;
}

ChosenRenderer UserRenderer(const forms::UserRendererFactory& createUserRenderer) {
  ChosenRenderer chosen;
  chosen.renderer = createUserRenderer();
  if (chosen.renderer) return chosen;
  auto headless = std::make_unique<forms::HeadlessRenderer>();
  chosen.headless = headless.get();
  chosen.renderer = std::move(headless);
  return chosen;
}

}  // namespace cofrix::app
