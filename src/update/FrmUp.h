#pragma once
// The update installer window: once shown, it downloads the new version's installer with
// its signature into a private folder while its bar shows the progress, starts the
// installer it verified and ends the whole program so that the installer can replace it;
// on failure it says so and closes.
#include <string>

#include "forms/Form.h"
#include "update/Downloader.h"
#include "update/ProgressBarXP.h"
#include "update/UpdateWindowContext.h"

namespace cofrix::ui {
class Desktop;
}

namespace cofrix::update {

class FrmUp {
 public:
  // Seconds without data after which the download is given up.
  static constexpr int32_t kTimeOutSeconds = 30;

  FrmUp(forms::Desktop& desktop, UpdateWindowContext context, std::wstring downloadUrl);
  FrmUp(const FrmUp&) = delete;
  FrmUp& operator=(const FrmUp&) = delete;

  // Shows the window modally; returns once it has closed after a failure.
  void Show();

  forms::Form& form() { return form_; }
  const ProgressBarXP& progressBar() const { return progressBar_; }
  // Once the download has begun: a new work folder (platform/WorkFolders.h), a backslash,
  // the title without blanks and ".exe"; empty before.
  const std::wstring& InstallerPath() const { return installerPath_; }

 private:
  void RunDownload();
  void Fail(const std::wstring& reason);

  UpdateWindowContext context_;
  std::wstring downloadUrl_;
  forms::Form form_;
  ProgressBarXP progressBar_;
  DL dl_;
  bool downloadStarted_ = false;
  std::wstring installerPath_;
};

}  // namespace cofrix::update
