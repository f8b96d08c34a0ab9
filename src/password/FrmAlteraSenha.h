#pragma once
// The change-password window: it checks the new password against the rules, stores its
// verifier, proves the write by reading it back and, when the write did not take, tells
// the user how to obtain the rights it needs. The outcome is the global AccessPassword.
#include <functional>
#include <string>

#include "common/GlobalState.h"
#include "platform/SystemInfo.h"
#include "forms/Form.h"
#include "forms/PPP.h"

namespace cofrix::system {
class clsRegistryAccess;
}

namespace cofrix::password {

// The window's pictures, with their sizes in pixels.
namespace alterar_senha {
inline const forms::Picture kBackground{L"alterar_senha_fundo", 411, 194};
inline const forms::Picture kOkPressed{L"alterar_senha_ok_pressionado", 96, 24};
inline const forms::Picture kCancelPressed{L"alterar_senha_cancelar_pressionado", 96, 24};
}  // namespace alterar_senha

class FrmAlteraSenha {
 public:
  FrmAlteraSenha(forms::Desktop& desktop, common::GlobalState& state,
                 system::clsRegistryAccess& registry, platform::SystemInfo& system);

  // Shows the window modally; AccessPassword holds the new verifier after a change.
  void Show();

  forms::Form& form() { return form_; }

 private:
  void Confirm();
  void BesideEvents(const std::function<void()>& work);
  void Reject(const std::wstring& message);
  std::wstring FailureAdvice(const std::wstring& readBack, const std::wstring& former);

  common::GlobalState& state_;
  system::clsRegistryAccess& registry_;
  platform::SystemInfo& system_;
  forms::Form form_;
  forms::Control& text1_;
  forms::Control& text2_;
  forms::PPP ajuste_;
  // A key derivation is running: Enter and the two buttons do nothing.
  bool working_ = false;
};

}  // namespace cofrix::password
