#pragma once
// The animated bar of a shell request: a gradient slides into a dark track until it is
// full; once the global ProgressDone turns true it shows "OK", clicks and closes itself.
// The request never waits for it: the bar moves only where events are processed.
#include "app/GlobalState.h"
#include "platform/Sound.h"
#include "ui/Form.h"
#include "ui/Messages.h"
#include "ui/PPP.h"

namespace cofrix::ui {

// The window's pictures, with their sizes in pixels.
namespace progress {
inline const Picture kFrame{L"progresso_moldura", 133, 11};
inline const Picture kTrack{L"progresso_trilha", 129, 7};
inline const Picture kSlider{L"progresso_cursor", 206, 7};
inline const Picture kFinished{L"progresso_ok", 135, 17};
inline constexpr wchar_t kClickSound[] = L"p_click.wav";
}  // namespace progress

class FrmProgress final : public ProgressWindow {
 public:
  FrmProgress(Desktop& desktop, app::GlobalState& state, platform::Sound& sound);

  void Show() override;
  bool IsOpen() const override;
  // Closes the window of a request that failed: no "OK" and no sound.
  void Close() override;

  Form& form() { return form_; }

 private:
  void Tick();
  void Finish();

  app::GlobalState& state_;
  platform::Sound& sound_;
  Form form_;
  Control& picture1_;
  Control& picture3_;
  Control& picture4_;
  Control& timer1_;
  PPP userControl11_;
};

}  // namespace cofrix::ui
