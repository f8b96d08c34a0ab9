// A form refers to its desktop until it is destroyed; a desktop that would go first stops
// the program there, naming the form, instead of leaving it to call into freed memory.
#include <gtest/gtest.h>

#include <memory>

#include "forms/Desktop.h"
#include "forms/Form.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::forms {
namespace {

TEST(DesktopLifetime, ADesktopThatGoesBeforeItsFormStopsTheProgramNamingTheForm) {
  HeadlessRenderer renderer;
  EXPECT_DEATH(
      {
        auto desktop = std::make_unique<Desktop>(renderer);
        Form form(*desktop, L"Form1");
        desktop->Load(form);
        form.Unload();
        desktop.reset();
      },
      "a desktop was destroyed before its form Form1");
}

}  // namespace
}  // namespace cofrix::forms
