// Every window of the program as a person meets it, whatever shows it: a title that says
// what the window is for, and a role and a name for everything they can act on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GlobalState.h"
#include "forms/Accessible.h"
#include "password/FrmAlteraSenha.h"
#include "password/FrmSenha.h"
#include "platform/Text.h"
#include "ui/Form1.h"
#include "ui/FrmProgress.h"
#include "update/FrmSobre.h"
#include "update/FrmUp.h"
#include "update/UpdateWindowHarness.h"

namespace cofrix {
namespace {

class SilentSound final : public platform::Sound {
 public:
  bool PlayProgramSound(const std::wstring&) override { return true; }
};

class WindowNamesTest : public testing::Test, public test::UpdateWindowHarness {
 protected:
  // What a person meets in the loaded window: its title, and each control they can act on
  // with its role and name.
  void ExpectNamed(forms::Form& form) {
    desktop.Load(form);
    SCOPED_TRACE(platform::WideToUtf8(form.name()));
    EXPECT_NE(forms::SpokenTitle(form), form.name()) << "the window has no title";
    for (const auto& control : form.controls()) {
      const bool acts = control->onClick || control->kind() == forms::ControlKind::TextBox;
      if (!acts || !control->visible) continue;
      SCOPED_TRACE(platform::WideToUtf8(control->name().Text()));
      EXPECT_TRUE(forms::CanAct(*control)) << "a person cannot find or use it";
      EXPECT_FALSE(forms::SpokenName(*control).empty()) << "it has no name";
    }
    desktop.Unload(form);
  }

  common::GlobalState state;
  SilentSound sound;
};

TEST_F(WindowNamesTest, EveryWindowNamesWhatAPersonActsOn) {
  password::FrmSenha prompt(desktop, state, registryAccess);
  password::FrmAlteraSenha change(desktop, state, registryAccess, system);
  ui::Form1 main(desktop, ui::Form1Context{state, registryAccess, shell, L"C:\\Apps", {1, 0, 0},
                                           [] {}, [] {}});
  ui::FrmProgress progress(desktop, sound);
  update::FrmSobre about(desktop, Context());
  update::FrmUp installer(desktop, Context(), L"http://127.0.0.1/setup.exe");
  for (forms::Form* form : {&prompt.form(), &change.form(), &main.form(), &progress.form(),
                            &about.form(), &installer.form()}) {
    ExpectNamed(*form);
  }
}

TEST_F(WindowNamesTest, ThePasswordPromptIsTitledByItsSkin) {
  const std::pair<forms::PromptSkin, std::wstring> skins[] = {
      {forms::PromptSkin::Protect, L"Senha para proteger a pasta"},
      {forms::PromptSkin::Unprotect, L"Senha para desproteger a pasta"},
      {forms::PromptSkin::Configure, L"Senha para configurar o Cofrix"},
  };
  password::FrmSenha prompt(desktop, state, registryAccess);
  for (const auto& [skin, title] : skins) {
    ASSERT_TRUE(renderer.Feed(L"esc"));
    prompt.Show(skin);
    EXPECT_EQ(prompt.form().title, title);
  }
}

TEST_F(WindowNamesTest, TheChangePasswordWindowDefinesTheFirstPassword) {
  password::FrmAlteraSenha change(desktop, state, registryAccess, system);
  desktop.Load(change.form());
  EXPECT_EQ(change.form().title, L"Definir a senha de acesso");
  desktop.Unload(change.form());
  state.AccessPassword = L"verificador";
  desktop.Load(change.form());
  EXPECT_EQ(change.form().title, L"Alterar Senha");
  EXPECT_EQ(change.form().cancelControl, change.form().Find(L"Image4"));
  desktop.Unload(change.form());
}

}  // namespace
}  // namespace cofrix
