#include "password/FrmAlteraSenha.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "password/PasswordVerifier.h"
#include "password/SettingsStore.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "support/FakeSystemInfo.h"
#include "support/ReadOnlyMachineRegistry.h"
#include "support/ScopedRegistry.h"
#include "support/TestRegistry.h"
#include "system/RegistryAccess.h"
#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::password {
namespace {

using Kind = forms::TranscriptRecord::Kind;

const std::wstring kRestartAdvice =
    L"Reinicie o computador e entre no Windows como usuário que tem permissão de "
    L"administrador.\r\rOu clique com o botão direito do mouse no ícone do programa e "
    L"execute como administrador";
const std::wstring kLogOnAdvice =
    L"Verifique se está logado no Windows como administrador\r\rClique com o botão direito "
    L"do mouse no ícone do programa e execute como administrador";
const std::wstring kCouldNotChange = L"Não foi possível alterar a sua senha.\r\r";

class ChangePassword : public testing::Test {
 protected:
  // Runs the window on that registry with a script; the message records it showed.
  std::vector<forms::TranscriptRecord> Run(system::clsRegistryAccess& settings,
                                        const std::wstring& script) {
    forms::HeadlessRenderer renderer;
    forms::Desktop desktop{renderer};
    FrmAlteraSenha window(desktop, state, settings, system);
    EXPECT_TRUE(renderer.Feed(script));
    window.Show();
    EXPECT_FALSE(window.form().IsLoaded());
    EXPECT_EQ(renderer.answersLeft(), 0u);
    text1 = window.form().Find(L"Text1")->text;
    text2 = window.form().Find(L"Text2")->text;
    std::vector<forms::TranscriptRecord> messages;
    for (const auto& record : renderer.transcript()) {
      EXPECT_NE(record.kind, Kind::Error) << platform::WideToUtf8(record.reason);
      if (record.kind == Kind::Message) messages.push_back(record);
    }
    return messages;
  }

  static std::vector<std::wstring> Texts(const std::vector<forms::TranscriptRecord>& records) {
    std::vector<std::wstring> texts;
    for (const auto& record : records) texts.push_back(record.text);
    return texts;
  }

  test::TestRegistry backing;
  test::ScopedRegistry scoped{backing.registry(), backing.scope()};
  system::clsRegistryAccess registry{scoped, platform::HostPlatform().files};
  test::FakeSystemInfo system;
  common::GlobalState state;
  std::wstring text1;
  std::wstring text2;
};

TEST_F(ChangePassword, StoresTheNormalisedPasswordAndReportsSuccess) {
  const auto messages =
      Run(registry, L"type  CASA Azul \nclick Text2\ntype casa AZUL\nclick Image1\nok");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            L"Senha cadastrada ccom sucesso.\r\n\r\nAnote a nova senha em lugar seguro");
  EXPECT_EQ(messages[0].icon, L"exclamation");
  EXPECT_EQ(messages[0].caption, L"Cofrix");
  EXPECT_EQ(text1, L"casa azul");
  EXPECT_EQ(text2, L"casa azul");
  EXPECT_EQ(state.AccessPassword, LoadPassword(registry));
  EXPECT_TRUE(VerifyPassword(L"casa azul", state.AccessPassword));
  EXPECT_FALSE(VerifyPassword(L" casa azul ", state.AccessPassword));
}

TEST_F(ChangePassword, EachBrokenRuleKeepsTheWindowOpenAndStoresNothing) {
  const std::wstring kEmpty =
      L"Informe a nova senha antes de prosseguir, ou clique em cancelar para manter a senha "
      L"atual";
  const std::wstring kShort = L"Informe uma senha com no mínimo 4 caracteres";
  const std::wstring kDiffers =
      L"A confirmação da senha não é igual a senha\r\rPor favor digite a senha novamente";
  struct Case {
    const wchar_t* first;
    const wchar_t* second;
    std::wstring message;
    const wchar_t* text2After;  // the empty-field message alone leaves the fields as they are
  };
  const Case cases[] = {
      {L"", L"abcd", kEmpty, L"abcd"},
      {L"    ", L" ABCD", kEmpty, L"abcd"},
      {L"abc ", L"abc", kShort, L""},
      {L"abcd", L"abce", kDiffers, L""},
      {L"abcd", L"", kDiffers, L""},
  };
  state.AccessPassword = L"former";
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.first) + "|" + platform::WideToUtf8(c.second));
    std::wstring script = L"click Text1\n";
    if (*c.first != 0) script += std::wstring(L"type ") + c.first + L"\n";
    script += L"click Text2\n";
    if (*c.second != 0) script += std::wstring(L"type ") + c.second + L"\n";
    // The window stays open after the message: Cancelar is still there to click.
    script += L"enter\nok\nclick Image4";
    EXPECT_EQ(Texts(Run(registry, script)), std::vector<std::wstring>{c.message});
    EXPECT_EQ(text1, L"");
    EXPECT_EQ(text2, c.text2After);
    EXPECT_EQ(state.AccessPassword, L"former");
    EXPECT_EQ(LoadPassword(registry), L"");
  }
}

TEST_F(ChangePassword, AcceptsAfterARejectedTryAndEnterConfirmsAsOkDoes) {
  const auto messages = Run(registry,
                            L"type abc\nclick Text2\ntype abc\nenter\nok\n"
                            L"type segredo\nclick Text2\ntype Segredo\nenter\nok");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(VerifyPassword(L"segredo", LoadPassword(registry)));
  EXPECT_EQ(state.AccessPassword, LoadPassword(registry));
}

TEST_F(ChangePassword, CancelAfterARejectedTryStoresNothing) {
  SavePassword(registry, L"antiga");
  state.AccessPassword = LoadPassword(registry);
  const std::wstring former = state.AccessPassword;
  Run(registry, L"type nova1\nclick Text2\ntype nova2\nenter\nok\ntype nova1\nclick Image4");
  EXPECT_EQ(state.AccessPassword, former);
  EXPECT_EQ(LoadPassword(registry), former);
}

TEST_F(ChangePassword, AWriteThatDidNotTakeGivesTheAdviceThatFitsTheUser) {
  const wchar_t kPolicyKey[] =
      L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
  struct Case {
    const char* name;
    bool admin;
    bool uac;
    bool formerStored;  // else the window holds a password the store does not
    std::wstring message;
  };
  const Case cases[] = {
      {"user, UAC on", false, true, true, kCouldNotChange + L"Desative o UAC. " + kRestartAdvice},
      {"user, UAC off", false, false, true, kCouldNotChange + kRestartAdvice},
      {"administrator", true, true, true, kCouldNotChange + kLogOnAdvice},
      {"read back neither", false, true, false, kCouldNotChange + kLogOnAdvice},
  };
  SavePassword(registry, L"antiga");
  const std::wstring stored = LoadPassword(registry);
  test::ReadOnlyMachineRegistry readOnly{backing.registry(), backing.scope()};
  system::clsRegistryAccess refusing{readOnly, platform::HostPlatform().files};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    registry.WriteDWORD(kPolicyKey, L"EnableLUA", c.uac ? 1 : 0);
    system.admin = c.admin;
    state.AccessPassword = c.formerStored ? stored : L"outra";
    const std::wstring former = state.AccessPassword;
    const auto messages =
        Run(refusing, L"type nova senha\nclick Text2\ntype nova senha\nenter\nok");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_EQ(messages[0].icon, L"none");
    EXPECT_EQ(state.AccessPassword, former);
    EXPECT_EQ(LoadPassword(registry), stored);
  }
}

}  // namespace
}  // namespace cofrix::password
