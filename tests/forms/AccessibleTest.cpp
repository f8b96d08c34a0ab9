// A window as a person meets it: what they read and act on, in reading order, by name.
#include "forms/Accessible.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::forms {
namespace {

class AccessibleTest : public ::testing::Test {
 protected:
  Control& AddAt(ControlKind kind, const std::wstring& name, Role role, float left, float top,
                 float width, float height) {
    Control& control = form.Add(kind, name);
    Place(control, left, top, width, height);
    Describe(control, role, name);
    control.onClick = [] {};
    return control;
  }

  std::vector<std::wstring> Order() const {
    std::vector<std::wstring> names;
    for (const Control* control : PresentedControls(form)) names.push_back(control->name().name);
    return names;
  }

  HeadlessRenderer renderer;
  Desktop desktop{renderer};
  Form form{desktop, L"FrmTeste"};
};

TEST_F(AccessibleTest, ControlsAreReadRowByRowFromTheTopLeft) {
  // Added in no particular order. The OK button stands a little higher than the box beside
  // it, as the password prompt's does, and still comes after it.
  AddAt(ControlKind::Image, L"Ok", Role::Button, 3825, 405, 600, 375);
  AddAt(ControlKind::Image, L"Cancel", Role::Button, 2685, 2265, 1440, 360);
  AddAt(ControlKind::TextBox, L"Box", Role::TextBox, 1395, 495, 2355, 195);
  AddAt(ControlKind::Label, L"Heading", Role::Text, 100, 0, 3000, 200);
  AddAt(ControlKind::Image, L"Strip", Role::None, 0, 0, 4600, 400);
  AddAt(ControlKind::Image, L"Hidden", Role::Button, 0, 1000, 100, 100).visible = false;
  // Inside a picture box: its place counts from the box, and a hidden box hides it.
  Control& box = AddAt(ControlKind::PictureBox, L"Frame", Role::None, 0, 2200, 2000, 400);
  AddAt(ControlKind::Image, L"Inner", Role::Button, 100, 100, 300, 200).container = &box;
  EXPECT_EQ(Order(), (std::vector<std::wstring>{L"Heading", L"Box", L"Ok", L"Inner", L"Cancel"}));
  box.visible = false;
  EXPECT_EQ(Order(), (std::vector<std::wstring>{L"Heading", L"Box", L"Ok", L"Cancel"}));
}

TEST_F(AccessibleTest, APersonActsOnEnabledBoxesAndOnWhatDoesSomethingWhenClicked) {
  struct Case {
    const char* name;
    ControlKind kind;
    Role role;
    bool clickable;
    bool enabled;
    bool acts;
  };
  const Case cases[] = {
      {"text box", ControlKind::TextBox, Role::TextBox, false, true, true},
      {"disabled text box", ControlKind::TextBox, Role::TextBox, false, false, false},
      {"button", ControlKind::Image, Role::Button, true, true, true},
      {"button that does nothing", ControlKind::Image, Role::Button, false, true, false},
      {"disabled button", ControlKind::CommandButton, Role::Button, true, false, false},
      {"link", ControlKind::Label, Role::Link, true, true, true},
      {"choice", ControlKind::Image, Role::Choice, true, true, true},
      {"text", ControlKind::Label, Role::Text, true, true, false},
      {"picture", ControlKind::Image, Role::Picture, true, true, false},
      {"hot area nobody named", ControlKind::Image, Role::None, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Control& control = form.Add(c.kind, L"Control");
    control.role = c.role;
    if (c.clickable) control.onClick = [] {};
    control.SetEnabled(c.enabled);
    EXPECT_EQ(CanAct(control), c.acts);
  }
}

TEST_F(AccessibleTest, NamesAreTheGivenOnesElseWhatTheControlOrWindowShows) {
  Control& help = form.Add(ControlKind::Label, L"Label5");
  help.caption = L"Ajuda     |";
  EXPECT_EQ(SpokenName(help), L"Ajuda");
  Describe(help, Role::Link, L"Abrir a ajuda");
  EXPECT_EQ(SpokenName(help), L"Abrir a ajuda");

  EXPECT_EQ(SpokenTitle(form), L"FrmTeste");
  form.caption = L" Sobre o Cofrix";
  EXPECT_EQ(SpokenTitle(form), L"Sobre o Cofrix");
  form.title = L"Senha para proteger a pasta";
  EXPECT_EQ(SpokenTitle(form), L"Senha para proteger a pasta");
}

}  // namespace
}  // namespace cofrix::forms
