#include "ui/Form1.h"

#include <utility>

#include "password/SettingsStore.h"
#include "platform/Shell.h"
#include "system/RegistryAccess.h"
#include "ui/UiTexts.h"
#include "forms/Desktop.h"

namespace cofrix::ui {
namespace {

// The icon row's left edges in twips at 96 DPI, icon 1 first.
constexpr float kIconLeft[Form1::kIconCount] = {510, 1680, 2880, 4140};
constexpr float kIconTop = 1920;
constexpr float kIconHeight = 765;
constexpr float kLabelFontSize = 8.25f;
// The design DPI, at which the layout and the pictures' pixel sizes agree.
constexpr float kDesignTwipsPerPixel = 15;

forms::Control& AddHidden(forms::Form& form, std::wstring name, const forms::Picture& picture, int index = 0) {
  forms::Control& control = form.Add(forms::ControlKind::Image, std::move(name), index);
  control.visible = false;
  control.picture = picture;
  control.width = static_cast<float>(picture.widthPixels) * kDesignTwipsPerPixel;
  control.height = static_cast<float>(picture.heightPixels) * kDesignTwipsPerPixel;
  return control;
}

forms::Control& AddLabel(forms::Form& form, std::wstring name, std::wstring caption) {
  forms::Control& label = form.Add(forms::ControlKind::Label, std::move(name));
  label.caption = std::move(caption);
  label.fontSize = kLabelFontSize;
  return label;
}

// A hot area that shows a hidden picture as its pressed face while the mouse is down.
void GivePressedFace(forms::Control& button, const forms::Control& face) {
  button.onMouseDown = [&button, &face](int) { button.picture = face.picture; };
  button.onMouseUp = [&button](int) { button.picture = {}; };
}

}  // namespace

Form1::Form1(forms::Desktop& desktop, Form1Context context)
    : context_(std::move(context)), form_(desktop, L"Form1") {
  form_.caption = texts::kMainCaption;
  form_.description = texts::kMainHeading;
  form_.width = 7200;
  form_.height = 4320;
  form_.startUpPosition = forms::StartUpPosition::CenterScreen;
  form_.picture = form1skin::kBackground;
  form_.backColor = 0xFFC0FF;

  form_.Add(forms::ControlKind::UserControl, L"UserControl11").visible = false;
  forms::Control& strip = form_.Add(forms::ControlKind::Image, L"Image8");
  forms::Place(strip, 15, -45, 7170, 885);
  strip.onMouseDown = [this](int) { form_.desktop().DragWindow(form_); };
  forms::Control& version = AddLabel(form_, L"Label3", texts::kVersionPlaceholder);
  forms::Place(version, 5130, 420, 630, 240);
  forms::Describe(version, forms::Role::Text, texts::kVersionName);
  forms::Control& help = AddLabel(form_, L"Label5", texts::kHelpLink);
  forms::Place(help, 5535, 915, 660, 195);
  help.role = forms::Role::Link;
  forms::Control& about = AddLabel(form_, L"Label2", texts::kAboutLink);
  about.role = forms::Role::Link;
  about.alignment = forms::Alignment::Right;
  forms::Place(about, 6255, 915, 570, 240);
  for (int16_t i = 1; i <= kIconCount; ++i) {
    const forms::Picture& highlight = form1skin::kHighlight[i - 1];
    forms::Control& icon = form_.Add(forms::ControlKind::Image, L"Image1", i);
    forms::Place(icon, kIconLeft[i - 1], kIconTop,
                 static_cast<float>(highlight.widthPixels) * kDesignTwipsPerPixel, kIconHeight);
    forms::Describe(icon, forms::Role::Choice, texts::kIconNames[i - 1]);
  }
  for (int16_t i = 1; i <= kIconCount; ++i) {
    AddHidden(form_, L"Image4", form1skin::kHighlight[i - 1], i);
  }
  forms::Control& changePassword = form_.Add(forms::ControlKind::Image, L"Image2");
  forms::Place(changePassword, 345, 3270, 1815, 495);
  forms::Describe(changePassword, forms::Role::Button, texts::kChangePasswordName);
  const forms::Control& changePasswordFace =
      AddHidden(form_, L"Image6", form1skin::kChangePasswordPressed);
  forms::Control& ok = form_.Add(forms::ControlKind::Image, L"Image3");
  forms::Place(ok, 4935, 3405, 1800, 465);
  forms::Describe(ok, forms::Role::Button, texts::kOkName);
  const forms::Control& okFace = AddHidden(form_, L"Image5", form1skin::kOkPressed);
  AddHidden(form_, L"Image7", form1skin::kHandCursor);

  form_.onLoad = [this] { Load(); };
  for (int16_t i = 1; i <= kIconCount; ++i) Icon(i).onClick = [this, i] { ChooseIcon(i); };
  GivePressedFace(ok, okFace);
  ok.onClick = [this] { ApplyAndClose(); };
  GivePressedFace(changePassword, changePasswordFace);
  changePassword.onClick = [this] {
    if (context_.showChangePassword) context_.showChangePassword();
  };
  help.onClick = [this] { OpenHelp(); };
  about.onClick = [this] {
    if (context_.showAbout) context_.showAbout();
  };
}

void Form1::Show() { form_.Show(forms::Modality::Modal); }

forms::Control& Form1::Icon(int16_t index) const { return *form_.Find(L"Image1", index); }

forms::Control& Form1::Highlight(int16_t index) const { return *form_.Find(L"Image4", index); }

void Form1::Load() {
  const int16_t applied = context_.state.IconIndex;
  if (forms::Control* icon = form_.Find(L"Image1", applied)) {
    icon->picture = Highlight(applied).picture;
    icon->chosen = true;
  }
  selectedIconIndex_ = applied;
  form_.Find(L"Label3")->caption = update::ShownVersion(context_.version);
  const forms::Picture& hand = form_.Find(L"Image7")->picture;
  form_.Find(L"Label2")->mouseIcon = hand;
  form_.Find(L"Label5")->mouseIcon = hand;
  ppp_.AjustarDpi(form_);
}

void Form1::ChooseIcon(int16_t index) {
  if (index == selectedIconIndex_) return;
  for (int16_t k = 1; k <= kIconCount; ++k) {
    if (k != index) Icon(k).picture = {};
    Icon(k).chosen = k == index;
  }
  Icon(index).picture = Highlight(index).picture;
  // Paints the new highlight before anything else happens.
  form_.desktop().DoEvents();
  selectedIconIndex_ = index;
}

void Form1::ApplyAndClose() {
  if (context_.state.IconIndex != selectedIconIndex_) form_.desktop().Show(texts::kRestartNotice);
  context_.state.IconIndex = selectedIconIndex_;
  password::SaveIconIndex(context_.registry, std::to_wstring(context_.state.IconIndex));
  SetProtectedFolderIcon();
  form_.Unload();
}

// Icon 1 is the shell's own look for the class, so the program leaves no entry of its own.
void Form1::SetProtectedFolderIcon() {
  const int16_t index = context_.state.IconIndex;
  if (index <= 1) {
    context_.registry.KillValue(kProtectedFolderIconKey, L"");
    context_.registry.KillKey(kProtectedFolderIconKey);
    return;
  }
  const std::wstring iconFile =
      context_.programFolder + L"\\icon" + std::to_wstring(index) + L".ico";
  context_.registry.WriteString(kProtectedFolderIconKey, L"", L"\"" + iconFile + L"\"", false);
}

void Form1::OpenHelp() {
  context_.shell.OpenHelp(context_.programFolder + L"\\" + context_.helpDocument);
}

}  // namespace cofrix::ui
