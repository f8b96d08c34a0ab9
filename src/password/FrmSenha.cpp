#include "password/FrmSenha.h"

#include "common/BesideEvents.h"
#include "password/PasswordTexts.h"
#include "password/PasswordVerifier.h"
#include "password/SettingsStore.h"
#include "forms/Desktop.h"

namespace cofrix::password {
namespace {

const wchar_t* TitleOf(forms::PromptSkin skin) {
  switch (skin) {
    case forms::PromptSkin::Protect: return texts::kProtectTitle;
    case forms::PromptSkin::Unprotect: return texts::kUnprotectTitle;
    case forms::PromptSkin::Configure: break;
  }
  return texts::kConfigureTitle;
}

}  // namespace

FrmSenha::FrmSenha(forms::Desktop& desktop, common::GlobalState& state,
                   system::clsRegistryAccess& registry)
    : state_(state),
      registry_(registry),
      form_(desktop, L"FrmSenha"),
      text1_(form_.Add(forms::ControlKind::TextBox, L"Text1")),
      image1_(form_.Add(forms::ControlKind::Image, L"Image1")) {
  form_.caption = texts::kPromptCaption;
  form_.title = TitleOf(forms::PromptSkin::Configure);
  form_.width = 4665;
  form_.height = 1140;
  form_.startUpPosition = forms::StartUpPosition::CenterScreen;
  form_.picture = skin::kConfigure;
  form_.keyPreview = true;

  Place(text1_, 1395, 495, 2355, 195);
  text1_.maxLength = 20;
  text1_.passwordChar = L'*';
  text1_.fontName = L"Tahoma";
  text1_.fontSize = 9.75f;
  text1_.fontBold = true;
  text1_.backColor = 0xDCECF9;
  Describe(text1_, forms::Role::TextBox, texts::kPasswordName);
  Place(image1_, 3825, 405, 600, 375);
  Describe(image1_, forms::Role::Button, texts::kOkName);
  auto& image2 = form_.Add(forms::ControlKind::Image, L"Image2");
  image2.visible = false;
  image2.picture = skin::kOkPressed;
  auto& image3 = form_.Add(forms::ControlKind::Image, L"Image3");
  Place(image3, 0, 0, 4635, 405);
  image3.onMouseDown = [this](int) { form_.desktop().DragWindow(form_); };
  form_.Add(forms::ControlKind::Image, L"Imagepro").visible = false;
  form_.Find(L"Imagepro")->picture = skin::kProtect;
  form_.Add(forms::ControlKind::Image, L"Imagedes").visible = false;
  form_.Find(L"Imagedes")->picture = skin::kUnprotect;
  form_.Add(forms::ControlKind::UserControl, L"UserControl11").visible = false;

  form_.onLoad = [this] {
    ppp_.AjustarDpi(form_);
    text1_.SetFocus();
  };
  form_.onActivate = [this] { form_.topMost = true; };
  form_.onKeyDown = [this](int keyCode) {
    if (keyCode == forms::key::kReturn) {
      Confirm();
    } else if (keyCode == forms::key::kEscape && !checking_) {
      text1_.text.clear();
      form_.Unload();
    }
  };
  image1_.onClick = [this] { Confirm(); };
  image1_.onMouseDown = [this, &image2](int) { image1_.picture = image2.picture; };
  image1_.onMouseUp = [this](int) { image1_.picture = {}; };
}

bool FrmSenha::Show(forms::PromptSkin skin) {
  if (skin == forms::PromptSkin::Protect) form_.picture = form_.Find(L"Imagepro")->picture;
  if (skin == forms::PromptSkin::Unprotect) form_.picture = form_.Find(L"Imagedes")->picture;
  form_.title = TitleOf(skin);
  accepted_ = false;
  form_.Show(forms::Modality::Modal);
  // The registry write waits for the window to be gone: it must not hold a window still.
  if (verifierToStore_) StoreVerifier(registry_, *verifierToStore_);
  verifierToStore_.reset();
  return accepted_;
}

void FrmSenha::Confirm() {
  if (checking_) return;
  std::optional<std::wstring> newVerifier;
  const PasswordDecision decision = Decide(&newVerifier);
  accepted_ = decision.accepted;
  if (decision.accepted) {
    // From here on the password itself is neither stored nor held: a marker written now
    // records the verifier.
    if (newVerifier) {
      state_.AccessPassword = *newVerifier;
      verifierToStore_ = std::move(newVerifier);
    }
    form_.Unload();
    return;
  }
  form_.desktop().Show(decision.message);
  if (++failedAttempts_ >= kMaxAttempts) {
    form_.Unload();
    return;
  }
  text1_.text.clear();
  text1_.SetFocus();
}

// The key derivation takes long enough to be seen: the window goes on painting meanwhile,
// and Enter, Escape and the OK button do nothing until the answer is in. A password found
// stored in the older form gets its fresh verifier made there too.
PasswordDecision FrmSenha::Decide(std::optional<std::wstring>* newVerifier) {
  state_.GatherMachineFacts();
  const common::GlobalState state = state_;
  const std::wstring typed = text1_.text;
  PasswordDecision decision;
  checking_ = true;
  common::RunBesideEvents(form_.desktop().events(), [&] {
    decision = DecidePassword(state, typed);
    if (decision.accepted && decision.storeAgain) *newVerifier = MakePasswordVerifier(typed);
  });
  checking_ = false;
  return decision;
}

}  // namespace cofrix::password
