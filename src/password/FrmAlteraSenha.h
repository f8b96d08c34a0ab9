#pragma once
// The change-password window: it checks the new password against the rules, stores its
// verifier, proves the write by reading it back and, when the write did not take, tells
// the user how to obtain the rights it needs. The outcome is the global AccessPassword.
#include "app/GlobalState.h"
#include "platform/SystemInfo.h"
#include "ui/Form.h"
#include "ui/PPP.h"

namespace cofrix::system {
class clsRegistryAccess;
}

namespace cofrix::password {

// The window's pictures, with their sizes in pixels.
namespace alterar_senha {
inline const ui::Picture kBackground{L"alterar_senha_fundo", 411, 194};
inline const ui::Picture kOkPressed{L"alterar_senha_ok_pressionado", 96, 24};
inline const ui::Picture kCancelPressed{L"alterar_senha_cancelar_pressionado", 96, 24};
}  // namespace alterar_senha

class FrmAlteraSenha {
 public:
  FrmAlteraSenha(ui::Desktop& desktop, app::GlobalState& state,
                 system::clsRegistryAccess& registry, platform::SystemInfo& system);

  // Shows the window modally; AccessPassword holds the new verifier after a change.
  void Show();

  ui::Form& form() { return form_; }

 private:
  void Confirm();
  void Reject(const std::wstring& message);
  std::wstring FailureAdvice(const std::wstring& readBack, const std::wstring& former);

  app::GlobalState& state_;
  system::clsRegistryAccess& registry_;
  platform::SystemInfo& system_;
  ui::Form form_;
  ui::Control& text1_;
  ui::Control& text2_;
  ui::PPP ajuste_;
};

}  // namespace cofrix::password
