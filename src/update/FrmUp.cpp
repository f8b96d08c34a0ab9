#include "update/FrmUp.h"

#include <utility>

#include "forms/Desktop.h"
#include "update/SignedInstaller.h"
#include "update/ToolWindowLayout.h"
#include "update/UpdateSettings.h"
#include "update/UpdateTexts.h"

namespace cofrix::update {
namespace {

constexpr uint32_t kBarColor = forms::Rgb(49, 106, 197);

forms::Control& AddLabel(forms::Form& form, std::wstring name, float top, bool bold) {
  forms::Control& label = form.Add(forms::ControlKind::Label, std::move(name));
  layout::PlacePixels(label, 8, top, 290, 13);
  layout::UseDialogFont(label);
  label.fontBold = bold;
  label.role = forms::Role::Text;
  return label;
}

forms::Control& AddProgressBar(forms::Form& form) {
  forms::Control& bar = form.Add(forms::ControlKind::UserControl, L"ProgressBarXP1");
  layout::PlacePixels(bar, 8, 50, 290, 11);
  return bar;
}

}  // namespace

FrmUp::FrmUp(forms::Desktop& desktop, UpdateWindowContext context, std::wstring downloadUrl)
    : context_(std::move(context)),
      downloadUrl_(std::move(downloadUrl)),
      form_(desktop, L"FrmUp"),
      progressBar_(AddProgressBar(form_)),
      dl_(context_.downloads) {
  form_.caption = texts::kInstallerCaption;
  layout::SizeClientPixels(form_, 307, 69);
  form_.startUpPosition = forms::StartUpPosition::CenterOwner;
  // The download is not to be broken off: the program ends or the window closes itself.
  form_.controlBox = false;
  AddLabel(form_, L"Label1", 9, true);
  AddLabel(form_, L"Label2", 27, false).caption = texts::kDownloading;
  progressBar_.SetFont({L"MS Sans Serif", layout::kFontSize});
  progressBar_.SetBrushStyle(0);
  progressBar_.SetColor(kBarColor);
  form_.Add(forms::ControlKind::UserControl, L"DL1").visible = false;

  form_.onLoad = [this] {
    form_.Find(L"Label1")->caption = texts::kInstallerHeading + context_.title;
  };
  form_.onActivate = [this] {
    if (!downloadStarted_) RunDownload();
  };
}

void FrmUp::Show() { form_.Show(forms::Modality::Modal); }

std::wstring FrmUp::InstallerPath() const {
  return update::InstallerPath(context_.downloads.system.Environment(L"TEMP"), context_.title);
}

void FrmUp::RunDownload() {
  downloadStarted_ = true;
  // Lets the window be drawn before the download holds the program.
  form_.desktop().DoEvents();
  const std::wstring installer = InstallerPath();
  const int16_t status = DownloadSignedInstaller(
      dl_, context_.downloads.files, downloadUrl_, installer, progressBar_,
      UpdatePublicKey(context_.downloads.system), kTimeOutSeconds);
  if (status != read_status::kComplete) return Fail(texts::kDownloadFailed);
  if (!context_.downloads.files.Exists(installer)) return Fail(texts::kInstallerMissing);
  form_.desktop().Show(texts::kClosingFor + context_.title + texts::kClosingReason);
  context_.shell.OpenDocumentHidden(installer);
  context_.endProcess(1);
}

void FrmUp::Fail(const std::wstring& reason) {
  form_.desktop().Show(reason + L"\r\r" + texts::kTryLater + MakerSite());
  form_.Unload();
}

}  // namespace cofrix::update
