#include "password/FrmAlteraSenha.h"

#include <optional>

#include "common/BesideEvents.h"
#include "password/PasswordTexts.h"
#include "password/PasswordVerifier.h"
#include "password/SettingsStore.h"
#include "platform/Text.h"
#include "forms/Desktop.h"

namespace cofrix::password {
namespace {

constexpr size_t kMinimumLength = 4;
constexpr int kMaximumLength = 20;

void SetUpPasswordBox(forms::Control& box) {
  box.maxLength = kMaximumLength;
  box.passwordChar = L'*';
  box.fontName = L"Arial";
  box.fontSize = 11.25f;
  box.fontBold = true;
}

std::wstring Normalised(const std::wstring& text) {
  std::wstring lower = platform::ToLower(text);
  const size_t first = lower.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return lower.substr(first, lower.find_last_not_of(L' ') - first + 1);
}

// A hot area over a button drawn into the background, with the pressed face while held.
void MakeButton(forms::Form& form, forms::Control& hotArea, const std::wstring& faceName,
                const forms::Picture& pressed) {
  forms::Control& face = form.Add(forms::ControlKind::Image, faceName);
  face.visible = false;
  face.picture = pressed;
  hotArea.onMouseDown = [&hotArea, &face](int) { hotArea.picture = face.picture; };
  hotArea.onMouseUp = [&hotArea](int) { hotArea.picture = {}; };
}

}  // namespace

FrmAlteraSenha::FrmAlteraSenha(forms::Desktop& desktop, common::GlobalState& state,
                               system::clsRegistryAccess& registry,
                               platform::SystemInfo& system)
    : state_(state),
      registry_(registry),
      system_(system),
      form_(desktop, L"FrmAlteraSenha"),
      text1_(form_.Add(forms::ControlKind::TextBox, L"Text1")),
      text2_(form_.Add(forms::ControlKind::TextBox, L"Text2")) {
  form_.caption = texts::kChangePasswordCaption;
  form_.width = 6180;
  form_.height = 2910;
  form_.startUpPosition = forms::StartUpPosition::CenterOwner;
  form_.picture = alterar_senha::kBackground;
  form_.keyPreview = true;

  Place(text1_, 2100, 930, 3570, 270);
  SetUpPasswordBox(text1_);
  Describe(text1_, forms::Role::TextBox, texts::kNewPasswordName);
  Place(text2_, 2115, 1620, 3525, 270);
  SetUpPasswordBox(text2_);
  Describe(text2_, forms::Role::TextBox, texts::kConfirmationName);

  forms::Control& image1 = form_.Add(forms::ControlKind::Image, L"Image1");
  Place(image1, 4335, 2265, 1440, 360);
  Describe(image1, forms::Role::Button, texts::kOkName);
  image1.onClick = [this] { Confirm(); };
  MakeButton(form_, image1, L"Image2", alterar_senha::kOkPressed);

  forms::Control& image4 = form_.Add(forms::ControlKind::Image, L"Image4");
  Place(image4, 2685, 2265, 1440, 360);
  Describe(image4, forms::Role::Button, texts::kCancelName);
  image4.onClick = [this] {
    if (!working_) form_.Unload();
  };
  form_.cancelControl = &image4;
  MakeButton(form_, image4, L"Image3", alterar_senha::kCancelPressed);

  forms::Control& image5 = form_.Add(forms::ControlKind::Image, L"Image5");
  Place(image5, 60, 75, 6120, 660);
  image5.onMouseDown = [this](int) { form_.desktop().DragWindow(form_); };
  form_.Add(forms::ControlKind::UserControl, L"Ajuste").visible = false;

  form_.onLoad = [this] {
    // The same window defines the first password.
    form_.title = state_.AccessPassword.empty() ? texts::kDefinePasswordTitle
                                                : texts::kChangePasswordTitle;
    text1_.text.clear();
    text2_.text.clear();
    ajuste_.AjustarDpi(form_);
    text1_.SetFocus();
  };
  form_.onKeyDown = [this](int keyCode) {
    if (keyCode == forms::key::kReturn) Confirm();
  };
}

void FrmAlteraSenha::Show() { form_.Show(forms::Modality::Modal); }

// A key derivation takes long enough to be seen: the window goes on painting meanwhile, and
// Enter and the two buttons do nothing until it is done.
void FrmAlteraSenha::BesideEvents(const std::function<void()>& work) {
  working_ = true;
  common::RunBesideEvents(form_.desktop().events(), work);
  working_ = false;
}

void FrmAlteraSenha::Reject(const std::wstring& message) {
  form_.desktop().Show(message);
  text1_.text.clear();
  text2_.text.clear();
  text1_.SetFocus();
}

void FrmAlteraSenha::Confirm() {
  if (working_) return;
  text1_.text = Normalised(text1_.text);
  text2_.text = Normalised(text2_.text);
  if (text1_.text.empty()) {
    form_.desktop().Show(texts::kNewPasswordMissing);
    text1_.SetFocus();
    return;
  }
  if (text1_.text.size() < kMinimumLength) {
    Reject(texts::kPasswordTooShort);
    return;
  }
  if (text2_.text != text1_.text) {
    Reject(texts::kConfirmationDiffers);
    return;
  }

  const std::wstring former = state_.AccessPassword;
  const std::wstring typed = text1_.text;
  std::optional<std::wstring> verifier;
  std::wstring readBack;
  // The write and its read-back wait on the disk: they run beside the events too. Nothing
  // those events do reaches the registry while this window ignores its own input.
  BesideEvents([&] {
    verifier = MakePasswordVerifier(typed);
    if (verifier) StoreVerifier(registry_, *verifier);
    readBack = LoadPassword(registry_);
  });
  // What was just made needs no second derivation to be known for the typed password's.
  bool saved = verifier && readBack == *verifier;
  if (!saved) BesideEvents([&] { saved = VerifyPassword(typed, readBack); });
  if (saved) {
    state_.AccessPassword = readBack;
    form_.desktop().Show(texts::kPasswordSaved, forms::MessageButtons::Ok,
                         forms::MessageIcon::Exclamation);
  } else {
    form_.desktop().Show(FailureAdvice(readBack, former));
  }
  form_.Unload();
}

std::wstring FrmAlteraSenha::FailureAdvice(const std::wstring& readBack,
                                           const std::wstring& former) {
  std::wstring advice = texts::kCannotChangePassword;
  if (readBack == former && !system_.IsUserAnAdmin()) {
    if (IsUacEnabled(registry_, system_)) advice += texts::kDisableUac;
    return advice + texts::kRestartAsAdmin;
  }
  return advice + texts::kCheckAdmin;
}

}  // namespace cofrix::password
