#pragma once
// The password prompt: a small borderless window that asks for the access password before
// anything is done.
#include <cstdint>

#include "common/GlobalState.h"
#include "forms/Form.h"
#include "forms/Messages.h"
#include "forms/PPP.h"

namespace cofrix::system {
class clsRegistryAccess;
}

namespace cofrix::password {

// The skins: its own (start-up) and the two a command-line request puts in its place.
namespace skin {
inline const forms::Picture kConfigure{L"senha_configurar", 310, 76};
inline const forms::Picture kProtect{L"senha_proteger", 310, 76};
inline const forms::Picture kUnprotect{L"senha_desproteger", 310, 76};
inline const forms::Picture kOkPressed{L"senha_ok_pressionado", 40, 25};
}  // namespace skin

class FrmSenha final : public forms::PasswordPrompt {
 public:
  // The registry takes the access password again as a verifier when it was found stored in
  // the older form.
  FrmSenha(forms::Desktop& desktop, common::GlobalState& state,
           system::clsRegistryAccess& registry);

  // Shows the prompt modally with that skin; true when a confirmation was accepted.
  bool Show(forms::PromptSkin skin) override;

  forms::Form& form() { return form_; }
  int16_t FailedAttempts() const { return failedAttempts_; }

 private:
  static constexpr int16_t kMaxAttempts = 3;

  void Confirm();

  common::GlobalState& state_;
  system::clsRegistryAccess& registry_;
  forms::Form form_;
  forms::Control& text1_;
  forms::Control& image1_;
  forms::PPP ppp_;
  int16_t failedAttempts_ = 0;
  // The outcome of the last confirmation; Escape leaves it as it is.
  bool accepted_ = false;
};

}  // namespace cofrix::password
