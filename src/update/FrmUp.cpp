#include "update/FrmUp.h"

#include <memory>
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

void FrmUp::RunDownload() {
  downloadStarted_ = true;
  // Lets the window be drawn before the download holds the program.
  form_.desktop().DoEvents();
  platform::FileSystem& files = context_.downloads.files;
  // TEMP and every folder above it are open to every program of the user (of every user,
  // on Linux): the installer is downloaded into a work folder of its own that no other
  // program can write, in a root that no other program can redirect.
  std::unique_ptr<platform::PrivateFolder> folder = context_.downloads.work.CreateWorkFolder();
  if (!folder) return Fail(texts::kDownloadFailed);
  installerPath_ = update::InstallerPath(folder->path(), context_.title);
  // Held from its check until the process ends, and started by the path of what the handle
  // holds, so the file started is the file verified.
  const SignedDownload download =
      DownloadSignedInstaller(dl_, files, downloadUrl_, installerPath_, progressBar_,
                              context_.settings.publicKeyPem, kTimeOutSeconds);
  if (download.status != read_status::kComplete) {
    const std::wstring folderPath = folder->path();
    folder.reset();
    files.RemoveFolder(folderPath);
    return Fail(texts::kDownloadFailed);
  }
  if (!files.Exists(installerPath_)) return Fail(texts::kInstallerMissing);
  form_.desktop().Show(texts::kClosingFor + context_.title + texts::kClosingReason);
  context_.shell.StartHeldProgram(*download.installer);
  context_.endProcess(1);
}

void FrmUp::Fail(const std::wstring& reason) {
  form_.desktop().Show(reason + L"\r\r" + texts::kTryLater + MakerSite());
  form_.Unload();
}

}  // namespace cofrix::update
