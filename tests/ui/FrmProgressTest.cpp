#include "ui/FrmProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SharedRoutines.h"
#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::ui {
namespace {

using Kind = forms::TranscriptRecord::Kind;

// Records each sound with the moment it was asked for and what the window showed then.
class RecordingSound final : public platform::Sound {
 public:
  struct Played {
    std::wstring fileName;
    double seconds;
    bool okShown;
  };

  bool PlayProgramSound(const std::wstring& fileName) override {
    played.push_back({fileName, clock->Seconds(), window->form().Find(L"Picture4")->visible});
    return true;
  }

  platform::Clock* clock = nullptr;
  FrmProgress* window = nullptr;
  std::vector<Played> played;
};

class ProgressAnimation : public testing::Test {
 protected:
  void SetUp() override {
    sound.clock = &desktop.clock();
    sound.window = &window;
    // Each tick is recorded by where it left the slider and when.
    forms::Control& timer = *window.form().Find(L"Timer1");
    forms::Control& slider = *window.form().Find(L"Picture3");
    timer.onTimer = [&timer, &slider, tick = timer.onTimer, this] {
      tick();
      ticks.push_back({slider.left, desktop.Seconds(), timer.enabled()});
    };
  }

  double ClosedAt() const {
    for (const auto& record : renderer.transcript()) {
      if (record.kind == Kind::Close && record.form == L"FrmProgress") return record.seconds;
    }
    ADD_FAILURE() << "the window never closed";
    return 0;
  }

  struct Tick {
    float sliderLeft;
    double seconds;
    bool timerOn;
  };

  forms::HeadlessRenderer renderer;
  forms::Desktop desktop{renderer};
  RecordingSound sound;
  FrmProgress window{desktop, sound};
  std::vector<Tick> ticks;
};

TEST_F(ProgressAnimation, ARequestThatSucceedsAtOnceStillShowsTheWholeFillThenOkThenTheClick) {
  window.Finish();
  window.Show();
  EXPECT_TRUE(window.IsOpen());
  EXPECT_EQ(window.form().Find(L"Picture3")->left, -3090);
  desktop.RunUntilAllClosed();

  ASSERT_EQ(ticks.size(), 26u);
  for (size_t i = 0; i < 25; ++i) {
    EXPECT_EQ(ticks[i].sliderLeft, -3090 + 120 * static_cast<float>(i + 1)) << i;
    EXPECT_TRUE(ticks[i].timerOn);
  }
  EXPECT_EQ(ticks[24].sliderLeft, -90);
  EXPECT_EQ(ticks[25].sliderLeft, 0);
  EXPECT_FALSE(ticks[25].timerOn);
  EXPECT_GE(ticks[24].seconds - ticks[0].seconds, 24 * 0.020 - 1e-9);

  ASSERT_EQ(sound.played.size(), 1u);
  EXPECT_EQ(sound.played[0].fileName, L"p_click.wav");
  EXPECT_TRUE(sound.played[0].okShown);
  // The finish tick ends only after the "OK" picture has stood for its 300 ms.
  EXPECT_GE(sound.played[0].seconds - ticks[24].seconds, 0.300);
  EXPECT_GE(ClosedAt(), sound.played[0].seconds);
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(window.form().width, 135 * 15);
  EXPECT_EQ(window.form().left, (1024 * 15 - 135 * 15) / 2.0f);
}

TEST_F(ProgressAnimation, AFullBarWaitsForSuccessAndFinishesOnTheNextTick) {
  window.Show();
  common::WaitWithEvents(desktop.clock(), desktop.events(), 2000);
  EXPECT_TRUE(window.IsOpen());
  EXPECT_TRUE(sound.played.empty());
  EXPECT_FALSE(window.form().Find(L"Picture4")->visible);
  EXPECT_EQ(window.form().Find(L"Picture3")->left, -90);
  const size_t ticksWhileWaiting = ticks.size();
  EXPECT_GT(ticksWhileWaiting, 25u);

  window.Finish();
  desktop.RunUntilAllClosed();
  ASSERT_EQ(ticks.size(), ticksWhileWaiting + 1);
  EXPECT_EQ(ticks.back().sliderLeft, 0);
  EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(ProgressAnimation, AFailedRequestClosesItWithoutOkOrSound) {
  for (float waitMs : {0.0f, 100.0f, 2000.0f}) {
    SCOPED_TRACE(waitMs);
    window.Show();
    common::WaitWithEvents(desktop.clock(), desktop.events(), waitMs);
    window.Close();
    EXPECT_FALSE(window.IsOpen());
    EXPECT_FALSE(window.form().Find(L"Timer1")->enabled());
    desktop.RunUntilAllClosed();
    EXPECT_FALSE(window.form().Find(L"Picture4")->visible);
    EXPECT_TRUE(sound.played.empty());
  }
}

}  // namespace
}  // namespace cofrix::ui
