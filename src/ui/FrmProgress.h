#pragma once
// The animated bar of a shell request: a gradient slides into a dark track until it is
// full; once the request has told it of its success it shows "OK", clicks and closes itself.
// The request never waits for it: the bar moves only where events are processed.
#include "platform/Sound.h"
#include "forms/Form.h"
#include "forms/Messages.h"
#include "forms/PPP.h"

namespace cofrix::ui {

// The window's pictures, with their sizes in pixels.
namespace progress {
inline const forms::Picture kFrame{L"progresso_moldura", 133, 11};
inline const forms::Picture kTrack{L"progresso_trilha", 129, 7};
inline const forms::Picture kSlider{L"progresso_cursor", 206, 7};
inline const forms::Picture kFinished{L"progresso_ok", 135, 17};
inline constexpr wchar_t kClickSound[] = L"p_click.wav";
}  // namespace progress

class FrmProgress final : public forms::ProgressWindow {
 public:
  FrmProgress(forms::Desktop& desktop, platform::Sound& sound);

  void Show() override;
  bool IsOpen() const override;
  // The bar still fills to its end first, however early the request succeeded.
  void Finish() override;
  // Closes the window of a request that failed: no "OK" and no sound.
  void Close() override;

  forms::Form& form() { return form_; }

 private:
  void Tick();
  void ShowOkAndClose();

  platform::Sound& sound_;
  bool finished_ = false;
  forms::Form form_;
  forms::Control& picture1_;
  forms::Control& picture3_;
  forms::Control& picture4_;
  forms::Control& timer1_;
  forms::PPP userControl11_;
};

}  // namespace cofrix::ui
