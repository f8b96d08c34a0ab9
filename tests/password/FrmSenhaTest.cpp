#include "password/FrmSenha.h"

#include <gtest/gtest.h>

#include "password/ModEncode.h"
#include "password/PasswordVerifier.h"
#include "password/SettingsStore.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "support/ForwardingRenderer.h"
#include "support/ScopedRegistry.h"
#include "support/TestRegistry.h"
#include "system/RegistryAccess.h"
#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::password {
namespace {

using Kind = forms::TranscriptRecord::Kind;

std::wstring Verifier(const std::wstring& password) {
  const uint8_t salt[16] = {7};
  return MakePasswordVerifier(password, salt, 1000).value();
}

class FrmSenhaTest : public testing::Test {
 protected:
  void SetUp() override {
    state.AccessPassword = Verifier(L"casa azul");
    state.OwnerName = L"Ana";
    state.MachineId = L"1234";
  }

  // Runs the prompt with a script of answers; the messages it showed, in order.
  std::vector<std::wstring> Run(const std::wstring& script, forms::PromptSkin skin = forms::PromptSkin::Configure) {
    EXPECT_TRUE(renderer.Feed(script));
    accepted = prompt.Show(skin);
    std::vector<std::wstring> messages;
    for (const auto& record : renderer.transcript()) {
      if (record.kind == Kind::Message) messages.push_back(record.text);
      EXPECT_NE(record.kind, Kind::Error) << record.reason;
    }
    EXPECT_FALSE(prompt.form().IsLoaded());
    return messages;
  }

  common::GlobalState state;
  test::TestRegistry backing;
  test::ScopedRegistry scoped{backing.registry(), backing.scope()};
  system::clsRegistryAccess registry{scoped, platform::HostPlatform().files};
  forms::HeadlessRenderer renderer;
  forms::Desktop desktop{renderer};
  FrmSenha prompt{desktop, state, registry};
  bool accepted = false;
};

TEST_F(FrmSenhaTest, TheAccessPasswordInAnyCaseOpens) {
  EXPECT_TRUE(Run(L"type CASA Azul\nenter").empty());
  EXPECT_TRUE(accepted);
}

TEST_F(FrmSenhaTest, ClickingOkConfirmsAsEnterDoes) {
  EXPECT_TRUE(Run(L"type casa azul\nclick Image1").empty());
  EXPECT_TRUE(accepted);
}

TEST_F(FrmSenhaTest, ThreeRejectionsCloseThePrompt) {
  const auto messages = Run(L"type x\nenter\nok\ntype y\nenter\nok\ntype casa azul \nenter\nok\ntype casa azul\nenter");
  EXPECT_EQ(messages, std::vector<std::wstring>(3, L"Senha incorreta!"));
  EXPECT_FALSE(accepted);
  EXPECT_EQ(prompt.FailedAttempts(), 3);
  EXPECT_EQ(renderer.answersLeft(), 2u);  // no fourth try
}

TEST_F(FrmSenhaTest, EscapeAfterARejectionClosesWithoutAcceptance) {
  EXPECT_EQ(Run(L"type x\nenter\nok\nesc"), std::vector<std::wstring>{L"Senha incorreta!"});
  EXPECT_FALSE(accepted);
  EXPECT_TRUE(prompt.form().Find(L"Text1")->text.empty());
}

TEST_F(FrmSenhaTest, AnAcceptanceHoldsForItsOwnShowingOnly) {
  Run(L"type casa azul\nenter");
  ASSERT_TRUE(accepted);
  EXPECT_TRUE(Run(L"esc").empty());
  EXPECT_FALSE(accepted);
}

TEST_F(FrmSenhaTest, AForeignFolderWantsItsOwnPassword) {
  state.MarkerOwner = L"Rui";
  state.MarkerPassword = Verifier(L"segredo");
  state.MarkerMachineId = L"999";
  const auto messages = Run(L"type casa azul\nenter\nok\ntype Segredo\nenter", forms::PromptSkin::Unprotect);
  EXPECT_EQ(messages, std::vector<std::wstring>{
                          L"A pasta foi protegida por outro usuário do Cofrix.\r\rDigite a senha "
                          L"que foi utilizada na proteção, ou conecte a unidade ao PC de origem "
                          L"para desproteger."});
  EXPECT_TRUE(accepted);
  EXPECT_EQ(prompt.form().picture.id, skin::kUnprotect.id);
}

// This PC's facts are gathered when the first password is decided, not before the prompt:
// a folder marked here by its owner then opens with the access password.
TEST_F(FrmSenhaTest, TheFactsOfThisPcAreGatheredForTheDecision) {
  state.OwnerName.clear();
  state.MachineId.clear();
  state.MarkerOwner = L"Ana";
  state.MarkerPassword = Verifier(L"segredo");
  state.MarkerMachineId = L"1234";
  int gathered = 0;
  state.PendingMachineFacts = [&](common::GlobalState& facts) {
    ++gathered;
    facts.OwnerName = L"Ana";
    facts.MachineId = L"1234";
  };
  EXPECT_TRUE(renderer.Feed(L"esc"));
  prompt.Show(forms::PromptSkin::Unprotect);
  EXPECT_EQ(gathered, 0);

  EXPECT_EQ(Run(L"type x\nenter\nok\ntype casa azul\nenter", forms::PromptSkin::Unprotect),
            std::vector<std::wstring>{L"Senha incorreta!"});
  EXPECT_TRUE(accepted);
  EXPECT_EQ(gathered, 1);
}

// An installation from before verifiers holds the password itself: it still opens, and
// from then on only a verifier is stored and held (a marker written next records that).
TEST_F(FrmSenhaTest, APasswordStoredInTheOlderFormOpensAndIsStoredAgainAsAVerifier) {
  registry.WriteString(kSettingsKey, L"Data", KeyedEncode(L"Casa Azul", PasswordCipherKey()));
  state.AccessPassword = LoadPassword(registry);
  ASSERT_EQ(state.AccessPassword, L"Casa Azul");

  EXPECT_EQ(Run(L"type azul\nenter\nok\ntype CASA AZUL\nenter"),
            std::vector<std::wstring>{L"Senha incorreta!"});
  EXPECT_TRUE(accepted);
  const std::wstring stored = LoadPassword(registry);
  EXPECT_TRUE(ParseVerifier(stored).has_value()) << platform::WideToUtf8(stored);
  EXPECT_TRUE(VerifyPassword(L"casa azul", stored));
  EXPECT_TRUE(ParseVerifier(state.AccessPassword).has_value());
  EXPECT_TRUE(VerifyPassword(L"casa azul", state.AccessPassword));
}

TEST_F(FrmSenhaTest, AVerifierIsNotStoredAgain) {
  SavePassword(registry, L"casa azul");
  state.AccessPassword = LoadPassword(registry);
  const std::wstring before = registry.ReadString(kSettingsKey, L"Data", L"?");
  Run(L"type casa azul\nenter");
  EXPECT_TRUE(accepted);
  EXPECT_EQ(registry.ReadString(kSettingsKey, L"Data", L"?"), before);
}

TEST_F(FrmSenhaTest, TheWindowIsLaidOutAsDesigned) {
  const forms::Control* text1 = prompt.form().Find(L"Text1");
  ASSERT_NE(text1, nullptr);
  EXPECT_EQ(text1->maxLength, 20);
  EXPECT_EQ(text1->passwordChar, L'*');
  EXPECT_EQ(prompt.form().caption, L" Senha");
  Run(L"esc", forms::PromptSkin::Protect);
  EXPECT_EQ(prompt.form().picture.id, skin::kProtect.id);
  ASSERT_FALSE(renderer.transcript().empty());
  EXPECT_EQ(renderer.transcript().front().form, L"FrmSenha");
  EXPECT_TRUE(renderer.transcript().front().modal);
}

// Presses Enter in the modal window at its first pass over pending events, as a user who
// presses it again while the password is being checked would.
class EnterWhileChecking final : public test::ForwardingRenderer {
 public:
  using ForwardingRenderer::ForwardingRenderer;
  void OpenWindow(forms::Form& form, bool modal) override {
    if (modal) modal_ = &form;
    inner_.OpenWindow(form, modal);
  }
  void ProcessPending(forms::InputSink& sink) override {
    if (passes++ == 0 && modal_ != nullptr) {
      forms::InputEvent enter;
      enter.kind = forms::InputEvent::Kind::Key;
      enter.key = forms::key::kReturn;
      sink.Deliver(*modal_, enter);
    }
    inner_.ProcessPending(sink);
  }
  int passes = 0;

 private:
  forms::Form* modal_ = nullptr;
};

// The window keeps dispatching its events during a check, so the Enter pressed meanwhile
// reaches it; it must not start a second check of its own.
TEST(FrmSenhaDuringACheck, EnterPressedMeanwhileIsNotASecondConfirmation) {
  common::GlobalState state;
  // Enough iterations that the check outlasts a pass of the event loop.
  const uint8_t salt[16] = {7};
  state.AccessPassword = MakePasswordVerifier(L"casa azul", salt, 400000).value();
  forms::HeadlessRenderer headless;
  ASSERT_TRUE(headless.Feed(L"type errada\nenter\nok\nesc"));
  EnterWhileChecking renderer(headless);
  forms::Desktop desktop{renderer};
  test::TestRegistry backing;
  test::ScopedRegistry scoped{backing.registry(), backing.scope()};
  system::clsRegistryAccess registry{scoped, platform::HostPlatform().files};
  FrmSenha prompt{desktop, state, registry};
  EXPECT_FALSE(prompt.Show(forms::PromptSkin::Configure));
  EXPECT_GT(renderer.passes, 0);
  EXPECT_EQ(prompt.FailedAttempts(), 1);
  EXPECT_EQ(headless.answersLeft(), 0u);
}

}  // namespace
}  // namespace cofrix::password
