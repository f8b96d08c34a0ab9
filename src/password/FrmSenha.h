#pragma once
// The password prompt: a small borderless window that asks for the access password before
// anything is done. It reports through the global PasswordOk, never through a result.
#include <cstdint>

#include "app/GlobalState.h"
#include "ui/Form.h"
#include "ui/Messages.h"
#include "ui/PPP.h"

namespace cofrix::password {

// The skins: its own (start-up) and the two a command-line request puts in its place.
namespace skin {
inline const ui::Picture kConfigure{L"senha_configurar", 310, 76};
inline const ui::Picture kProtect{L"senha_proteger", 310, 76};
inline const ui::Picture kUnprotect{L"senha_desproteger", 310, 76};
inline const ui::Picture kOkPressed{L"senha_ok_pressionado", 40, 25};
}  // namespace skin

class FrmSenha final : public ui::PasswordPrompt {
 public:
  FrmSenha(ui::Desktop& desktop, app::GlobalState& state);

  // Shows the prompt modally with that skin; PasswordOk tells the outcome.
  void Show(ui::PromptSkin skin) override;

  ui::Form& form() { return form_; }
  int16_t FailedAttempts() const { return failedAttempts_; }

 private:
  static constexpr int16_t kMaxAttempts = 3;

  void Confirm();

  app::GlobalState& state_;
  ui::Form form_;
  ui::Control& text1_;
  ui::Control& image1_;
  ui::PPP ppp_;
  int16_t failedAttempts_ = 0;
};

}  // namespace cofrix::password
