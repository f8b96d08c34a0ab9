#include <gtest/gtest.h>

#include "common/SharedRoutines.h"
#include "forms/Desktop.h"
#include "forms/Form.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::forms {
namespace {

class Timers : public ::testing::Test {
 protected:
  HeadlessRenderer renderer_;
  Desktop desktop_{renderer_};
};

TEST_F(Timers, FireInVirtualTimeWhileTheProgramWaitsWithEvents) {
  Form form(desktop_, L"FrmProgress");
  Control& timer = form.Add(ControlKind::Timer, L"Timer1");
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  timer.SetEnabled(false);
  timer.SetInterval(20);
  form.Show(Modality::Modeless);
  common::WaitWithEvents(desktop_.clock(), desktop_.events(), 100);
  EXPECT_EQ(ticks, 0);

  timer.SetEnabled(true);
  const double start = desktop_.clock().Seconds();
  common::WaitWithEvents(desktop_.clock(), desktop_.events(), 1000);
  EXPECT_EQ(ticks, 50);
  EXPECT_NEAR(desktop_.clock().Seconds() - start, 1.0, 0.0015);

  // An unloaded form's timers stand still.
  form.Unload();
  common::WaitWithEvents(desktop_.clock(), desktop_.events(), 200);
  EXPECT_EQ(ticks, 50);
}

// The shape of the progress window: a fill of 25 steps, a wait for the request's success,
// then a finish that switches its timer off before it waits with events itself.
TEST_F(Timers, AProgressBarFillsFinishesOnceAndClosesInTheEventLoop) {
  Form progress(desktop_, L"FrmProgress");
  Control& timer = progress.Add(ControlKind::Timer, L"Timer1");
  Control& slider = progress.Add(ControlKind::PictureBox, L"Picture3");
  bool done = false;
  int finishes = 0;
  double finishedAt = 0;
  timer.SetEnabled(false);
  timer.SetInterval(20);
  progress.onLoad = [&] {
    slider.left = -3090;
    progress.Show(Modality::Modeless);
    timer.SetEnabled(true);
  };
  timer.onTimer = [&] {
    if (slider.left + 120 <= 0) {
      slider.left += 120;
    } else if (done) {
      timer.SetEnabled(false);
      ++finishes;
      common::WaitWithEvents(desktop_.clock(), desktop_.events(), 300);
      finishedAt = desktop_.clock().Seconds();
      progress.Unload();
    }
  };
  progress.Show(Modality::Modeless);
  done = true;  // a request that succeeds at once
  desktop_.RunUntilAllClosed();

  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(slider.left, -90);
  // 25 steps and the finishing tick at 20 ms each, then at least 300 ms.
  EXPECT_GE(finishedAt, 26 * 0.020 + 0.300 - 1e-9);
  EXPECT_LT(finishedAt, 26 * 0.020 + 0.300 + 0.002);
  ASSERT_EQ(renderer_.transcript().size(), 2u);
  EXPECT_EQ(renderer_.transcript()[1].kind, TranscriptRecord::Kind::Close);
}

// A window that nobody closes would keep the event loop running for ever; without a
// display the user is taken to be gone after ten minutes of virtual time.
TEST_F(Timers, TheEventLoopEndsAWindowThatWouldRunForEver) {
  Form progress(desktop_, L"FrmProgress");
  Control& timer = progress.Add(ControlKind::Timer, L"Timer1");
  timer.SetInterval(20);
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  progress.Show(Modality::Modeless);
  desktop_.RunUntilAllClosed();
  EXPECT_FALSE(progress.IsLoaded());
  EXPECT_EQ(ticks, 10 * 60 * 50);
  EXPECT_NEAR(desktop_.clock().Seconds(), 600.0, 0.05);

  // With no timer at all the loop ends at once.
  Form still(desktop_, L"Form1");
  const double before = desktop_.clock().Seconds();
  still.Show(Modality::Modeless);
  desktop_.RunUntilAllClosed();
  EXPECT_FALSE(still.IsLoaded());
  EXPECT_EQ(desktop_.clock().Seconds(), before);
}

}  // namespace
}  // namespace cofrix::forms
