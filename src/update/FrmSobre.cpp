#include "update/FrmSobre.h"

#include <utility>

#include "system/RegistryAccess.h"
#include "forms/Desktop.h"
#include "update/FrmUp.h"
#include "update/GetUpdate.h"
#include "update/ToolWindowLayout.h"
#include "update/UpdateSettings.h"
#include "update/UpdateTexts.h"

namespace cofrix::update {
namespace {

constexpr uint32_t kLinkColor = forms::Rgb(0, 0, 128);
constexpr wchar_t kEditionKey[] = L"HKLM\\Software\\Talvex\\";
constexpr wchar_t kEditionValue[] = L"Url";
constexpr wchar_t kSupportPath[] = L"/html/suporte.php?programa=";
// The product's name on the maker's site, whatever the window's title.
constexpr wchar_t kProductName[] = L"Cofrix";

forms::Control& AddLabel(forms::Form& form, std::wstring name, float left, float top, float width) {
  forms::Control& label = form.Add(forms::ControlKind::Label, std::move(name));
  layout::PlacePixels(label, left, top, width, 13);
  layout::UseDialogFont(label);
  return label;
}

forms::Control& AddLink(forms::Form& form, std::wstring name, float left, std::wstring caption,
                     float width) {
  forms::Control& link = AddLabel(form, std::move(name), left, 135, width);
  link.caption = std::move(caption);
  link.fontUnderline = true;
  link.foreColor = kLinkColor;
  link.role = forms::Role::Link;
  return link;
}

}  // namespace

FrmSobre::FrmSobre(forms::Desktop& desktop, UpdateWindowContext context)
    : context_(std::move(context)), form_(desktop, L"FrmSobre"), dl_(context_.downloads) {
  layout::SizeClientPixels(form_, 430, 189);
  form_.startUpPosition = forms::StartUpPosition::CenterOwner;

  forms::Control& product = form_.Add(forms::ControlKind::Image, L"Image1");
  layout::PlacePixels(product, 12, 9, 74, 145);
  product.picture = sobreskin::kProduct;
  forms::Describe(product, forms::Role::Picture, kProductName);
  forms::Control& name = AddLabel(form_, L"Label1", 104, 11, 310);
  name.fontBold = true;
  name.role = forms::Role::Text;
  forms::Control& systems = AddLabel(form_, L"Label2", 104, 26, 310);
  systems.caption = texts::kAboutSystems;
  systems.role = forms::Role::Text;
  forms::Control& line = form_.Add(forms::ControlKind::Line, L"Line1");
  line.x1 = 104 * layout::kTwipsPerPixel;
  line.y1 = line.y2 = 129 * layout::kTwipsPerPixel;
  line.x2 = 423 * layout::kTwipsPerPixel;
  forms::Control& support = AddLink(form_, L"Label7", 289, texts::kSupportLink, 80);
  forms::Control& update = AddLink(form_, L"Label10", 376, texts::kUpdateLink, 46);
  forms::Control& ok = form_.Add(forms::ControlKind::CommandButton, L"Command1");
  layout::PlacePixels(ok, 347, 157, 73, 24);
  ok.caption = texts::kOk;
  ok.role = forms::Role::Button;
  layout::UseDialogFont(ok);
  forms::Control& hand = form_.Add(forms::ControlKind::Image, L"Image5");
  hand.visible = false;
  hand.picture = sobreskin::kHandCursor;
  layout::PlacePixels(hand, 0, 0, 32, 32);
  form_.Add(forms::ControlKind::UserControl, L"DL1").visible = false;

  form_.onLoad = [this] { Load(); };
  support.onClick = [this] { OpenSupportPage(); };
  update.onClick = [this] { CheckForUpdate(); };
  ok.onClick = [this] { form_.Unload(); };
}

void FrmSobre::Show() { form_.Show(forms::Modality::Modal); }

void FrmSobre::Load() {
  form_.caption = texts::kAboutCaption + context_.title;
  const std::wstring edition = context_.downloads.registry.ReadString(
      kEditionKey + context_.title, kEditionValue, L"", false, false);
  if (edition == kPartnerEditionCode) {
    form_.Find(L"Label7")->visible = false;
    form_.Find(L"Label10")->visible = false;
  }
  const forms::Picture& hand = form_.Find(L"Image5")->picture;
  form_.Find(L"Label7")->mouseIcon = hand;
  form_.Find(L"Label10")->mouseIcon = hand;
  form_.Find(L"Label1")->caption =
      texts::kAboutMaker + context_.title + L"  " + ShownVersion(context_.version);
}

void FrmSobre::OpenSupportPage() {
  context_.shell.OpenWebAddress(MakerSite() + kSupportPath + kProductName);
}

std::wstring FrmSobre::GetUpdate() {
  return update::GetUpdate(dl_, context_.settings.server, context_.version, context_.title);
}

void FrmSobre::CheckForUpdate() {
  // The window stays responsive while the server is asked: a click meanwhile is no second
  // check.
  if (checking_) return;
  checking_ = true;
  forms::Desktop& desktop = form_.desktop();
  forms::Control& ok = *form_.Find(L"Command1");
  desktop.SetScreenPointer(forms::ScreenPointer::Hourglass);
  ok.SetEnabled(false);
  const std::wstring result = GetUpdate();
  desktop.SetScreenPointer(forms::ScreenPointer::Default);
  ok.SetEnabled(true);
  checking_ = false;
  if (!OffersUpdate(result)) {
    desktop.Show(result);
    return;
  }
  if (desktop.Show(UpdateQuestion(context_.version, result), forms::MessageButtons::YesNo) !=
      forms::MessageAnswer::Yes) {
    return;
  }
  FrmUp(desktop, context_, DownloadUrl(result)).Show();
}

}  // namespace cofrix::update
