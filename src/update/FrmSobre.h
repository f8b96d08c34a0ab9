#pragma once
// The About window: the program's name and version, the maker's support page and the
// update check, which may lead to the update installer window.
#include <string>

#include "forms/Form.h"
#include "update/Downloader.h"
#include "update/UpdateWindowContext.h"

namespace cofrix::ui {
class Desktop;
}

namespace cofrix::update {

// Pictures, pixel sizes at 96 DPI: the product picture and the hand over the links (the
// main window's).
namespace sobreskin {
inline const forms::Picture kProduct{L"sobre_produto", 74, 145};
inline const forms::Picture kHandCursor{L"principal_cursor_mao", 32, 32};
}  // namespace sobreskin

// The edition a partner sells with its own support: it offers neither the maker's support
// page nor the maker's updates.
inline constexpr wchar_t kPartnerEditionCode[] = L"PS";

class FrmSobre {
 public:
  FrmSobre(forms::Desktop& desktop, UpdateWindowContext context);
  FrmSobre(const FrmSobre&) = delete;
  FrmSobre& operator=(const FrmSobre&) = delete;

  // Shows the window modally; returns once it has closed.
  void Show();

  forms::Form& form() { return form_; }

  // The update check's request: "!*!Link" and the server's answer when it offers a higher
  // version, else the message to show.
  std::wstring GetUpdate();

 private:
  void Load();
  void OpenSupportPage();
  void CheckForUpdate();

  UpdateWindowContext context_;
  forms::Form form_;
  DL dl_;
  bool checking_ = false;
};

}  // namespace cofrix::update
