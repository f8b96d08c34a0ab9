#include "ui/FrmProgress.h"

#include "common/SharedRoutines.h"
#include "forms/Desktop.h"
#include "ui/UiTexts.h"

namespace cofrix::ui {
namespace {

constexpr float kTwipsPerDesignPixel = 15;
constexpr float kStepTwips = 120;
constexpr int kTickMilliseconds = 20;
constexpr float kOkShownMilliseconds = 300;

void Place(forms::Control& control, int left, int top, const forms::Picture& picture) {
  control.left = static_cast<float>(left) * kTwipsPerDesignPixel;
  control.top = static_cast<float>(top) * kTwipsPerDesignPixel;
  control.width = static_cast<float>(picture.widthPixels) * kTwipsPerDesignPixel;
  control.height = static_cast<float>(picture.heightPixels) * kTwipsPerDesignPixel;
  control.picture = picture;
}

}  // namespace

FrmProgress::FrmProgress(forms::Desktop& desktop, platform::Sound& sound)
    : sound_(sound),
      form_(desktop, L"FrmProgress"),
      picture1_(form_.Add(forms::ControlKind::PictureBox, L"Picture1")),
      picture3_(form_.Add(forms::ControlKind::PictureBox, L"Picture3")),
      picture4_(form_.Add(forms::ControlKind::PictureBox, L"Picture4")),
      timer1_(form_.Add(forms::ControlKind::Timer, L"Timer1")) {
  form_.startUpPosition = forms::StartUpPosition::CenterScreen;
  form_.title = texts::kProgressTitle;
  form_.picture = progress::kFrame;
  Place(picture1_, 0, 0, progress::kFrame);
  // The track sits inside the frame and the slider inside the track; the slider is added
  // last of the three so that it is drawn over the track.
  forms::Control& picture2 = form_.Add(forms::ControlKind::PictureBox, L"Picture2");
  Place(picture2, 2, 2, progress::kTrack);
  picture2.container = &picture1_;
  Place(picture3_, 0, 0, progress::kSlider);
  picture3_.container = &picture2;
  Place(picture4_, 0, 0, progress::kFinished);
  picture4_.visible = false;
  forms::Describe(picture4_, forms::Role::Picture, texts::kOkName);
  timer1_.SetEnabled(false);
  timer1_.SetInterval(kTickMilliseconds);
  form_.Add(forms::ControlKind::UserControl, L"UserControl11").visible = false;

  form_.onLoad = [this] {
    picture1_.left = 0;
    picture1_.top = 0;
    form_.width = picture1_.width;
    form_.height = picture1_.height;
    picture3_.left = -picture3_.width;
    userControl11_.AjustarDpi(form_);
    form_.Show(forms::Modality::Modeless);
    form_.desktop().DoEvents();
    form_.desktop().DoEvents();
    timer1_.SetEnabled(true);
  };
  form_.onActivate = [this] { form_.desktop().DoEvents(); };
  form_.onQueryUnload = [this] { timer1_.SetEnabled(false); };
  form_.onUnload = [this] { timer1_.SetEnabled(false); };
  timer1_.onTimer = [this] { Tick(); };
}

void FrmProgress::Show() { form_.Show(forms::Modality::Modeless); }

bool FrmProgress::IsOpen() const { return form_.IsLoaded(); }

void FrmProgress::Finish() { finished_ = true; }

void FrmProgress::Close() { form_.Unload(); }

void FrmProgress::Tick() {
  if (picture3_.left + kStepTwips <= 0) {
    picture3_.left += kStepTwips;
    return;
  }
  if (finished_) ShowOkAndClose();
}

void FrmProgress::ShowOkAndClose() {
  // The timer goes off before anything below processes events, so no tick comes back in.
  picture3_.left = 0;
  timer1_.SetEnabled(false);
  picture4_.left = 0;
  picture4_.top = 0;
  picture4_.visible = true;
  form_.width = picture4_.width;
  form_.height = picture4_.height;
  forms::Desktop& desktop = form_.desktop();
  form_.top = desktop.ScreenHeight() / 2 - form_.height / 2;
  form_.left = desktop.ScreenWidth() / 2 - form_.width / 2;
  desktop.DoEvents();
  desktop.DoEvents();
  common::WaitWithEvents(desktop.clock(), desktop.events(), kOkShownMilliseconds);
  // A request that failed meanwhile has closed the window already; it must not click.
  if (!form_.IsLoaded()) return;
  sound_.PlayProgramSound(progress::kClickSound);
  form_.Unload();
}

}  // namespace cofrix::ui
