#include "app/RendererChoice.h"

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "support/FakeSystemInfo.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::app {
namespace {

TEST(RendererChoice, SettingWinsOverTheTerminalFact) {
  struct Case {
    const wchar_t* setting;
    bool terminal;
    RendererKind kind;
  };
  const Case cases[] = {
      {L"", true, RendererKind::User},
      {L"", false, RendererKind::Headless},
      {L"headless", true, RendererKind::Headless},
      {L"tty", false, RendererKind::User},
      // Only the two names count; anything else is as if unset.
      {L"TTY", false, RendererKind::Headless},
      {L"gtk", true, RendererKind::User},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.terminal);
    EXPECT_EQ(ChooseRendererKind(c.setting, c.terminal), c.kind);
  }
}

TEST(RendererChoice, HeadlessSettingGivesTheHeadlessRenderer) {
  test::FakeSystemInfo system;
  system.environment[L"COFRIX_UI"] = L"headless";
  auto chosen = RendererFromEnvironment(system, [] { return nullptr; });
  EXPECT_NE(dynamic_cast<forms::HeadlessRenderer*>(chosen.renderer.get()), nullptr);
  EXPECT_EQ(chosen.headless, chosen.renderer.get());
}

}  // namespace
}  // namespace cofrix::app
