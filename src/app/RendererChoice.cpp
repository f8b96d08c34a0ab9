#include "app/RendererChoice.h"

#include "platform/UserInterface.h"
#include "forms/HeadlessSetup.h"

namespace cofrix::app {

namespace {
constexpr wchar_t kUiVariable[] = L"COFRIX_UI";
}  // namespace

RendererKind ChooseRendererKind(const std::wstring& setting, bool someoneThere) {
  if (setting == L"headless") return RendererKind::Headless;
  if (setting == L"tty") return RendererKind::User;
  return someoneThere ? RendererKind::User : RendererKind::Headless;
}

std::unique_ptr<forms::Renderer> CreateRenderer(platform::SystemInfo& system,
                                                platform::FileSystem& files,
                                                const forms::UserRendererFactory& createUserRenderer) {
  const bool someoneThere =
      platform::ShowsWindowsByDefault() || platform::StandardInputIsTerminal();
  RendererKind kind = ChooseRendererKind(system.Environment(kUiVariable), someoneThere);
  if (kind == RendererKind::User) {
    if (auto renderer = createUserRenderer()) return renderer;
  }
  return forms::HeadlessRendererFromEnvironment(system, files);
}

}  // namespace cofrix::app
