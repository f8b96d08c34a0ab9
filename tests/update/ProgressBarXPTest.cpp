// The progress bar drawn into its control's picture on a headless desktop.
#include "update/ProgressBarXP.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/Desktop.h"
#include "forms/Form.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::update {
namespace {

using forms::Rgb;

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr int kWidth = 290;
constexpr int kHeight = 11;
constexpr int kMiddle = kHeight / 2;

class ProgressBarXPTest : public testing::Test {
 protected:
  ProgressBarXPTest() {
    control.width = kWidth * 15;
    control.height = kHeight * 15;
  }

  const forms::PixelImage& Drawing() const { return *control.drawing; }

  // The columns inside the frame that the middle row paints in anything but white.
  std::vector<int> PaintedColumns() const {
    std::vector<int> columns;
    for (int x = 2; x < kWidth - 2; ++x) {
      if (Drawing().Pixel(x, kMiddle) != kWhite) columns.push_back(x);
    }
    return columns;
  }

  forms::HeadlessRenderer renderer;
  forms::Desktop desktop{renderer};
  forms::Form form{desktop, L"FrmUp"};
  forms::Control& control = form.Add(forms::ControlKind::UserControl, L"ProgressBarXP1");
};

// Blocks [3 + 8j, 3 + 8j + 6) for j < count, as far as the frame lets them show.
std::vector<int> Blocks(int count) {
  std::vector<int> columns;
  for (int j = 0; j < count; ++j) {
    for (int x = 3 + 8 * j; x < 3 + 8 * j + 6 && x < kWidth - 2; ++x) columns.push_back(x);
  }
  return columns;
}

TEST_F(ProgressBarXPTest, TheValueBecomesARoundedPercentageOfTheRange) {
  struct Case {
    int value, max, min, percentage;
  } const cases[] = {
      {50, 100, 0, 50}, {1, 3, 0, 33}, {1, 8, 0, 12}, {3, 8, 0, 38},
      {5, 200, 0, 2},   {7, 200, 0, 4}, {50, 100, 10, 60}, {150, 100, 0, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " of " << c.min << ".." << c.max);
    ProgressBarXP bar(control);
    bar.SetMax(c.max);
    bar.SetMin(c.min);
    bar.SetValue(c.value);
    EXPECT_EQ(bar.Percentage(), c.percentage);
  }
  ProgressBarXP bar(control);
  bar.SetValue(37);
  EXPECT_EQ(bar.Value(), 37);
  bar.SetMax(0);
  bar.SetValue(80);  // no range: the percentage stays
  EXPECT_EQ(bar.Percentage(), 37);
}

TEST_F(ProgressBarXPTest, StyleZeroFillsWholeBlocksOfSixSplitByGapsOfTwo) {
  ProgressBarXP bar(control);
  bar.SetColor(Rgb(49, 106, 197));
  ASSERT_EQ(Drawing().width(), kWidth);
  ASSERT_EQ(Drawing().height(), kHeight);
  EXPECT_TRUE(PaintedColumns().empty());

  struct Case {
    int value, blocks;
  } const cases[] = {{0, 0}, {2, 0}, {3, 1}, {50, 18}, {98, 35}, {100, 36}};
  for (const Case& c : cases) {
    bar.SetValue(c.value);
    EXPECT_EQ(PaintedColumns(), Blocks(c.blocks)) << c.value;
  }

  // The extent only ever grows, and only by whole blocks.
  size_t last = 0;
  for (int value = 0; value <= 100; ++value) {
    bar.SetValue(value);
    const std::vector<int> painted = PaintedColumns();
    ASSERT_EQ(painted, Blocks(static_cast<int>((painted.size() + 5) / 6))) << value;
    EXPECT_GE(painted.size(), last) << value;
    last = painted.size();
  }
}

TEST_F(ProgressBarXPTest, AboveAHundredPercentDrawsAsAHundred) {
  ProgressBarXP bar(control);
  bar.SetValue(100);
  const forms::PixelImage full = Drawing();
  bar.SetValue(250);
  EXPECT_EQ(Drawing(), full);
}

TEST_F(ProgressBarXPTest, TheFrameIsLightGreyWithRoundedCorners) {
  ProgressBarXP bar(control);
  bar.SetValue(100);
  const forms::PixelImage& image = Drawing();
  constexpr int r = kWidth - 1;
  constexpr int b = kHeight - 1;
  struct Pixel {
    int x, y;
    uint32_t color;
  } const pixels[] = {
      {0, 0, kWhite},                    {r, 0, kWhite},
      {0, b, kWhite},                    {r, b, kWhite},
      {1, 0, Rgb(172, 171, 166)},        {0, 1, Rgb(172, 171, 166)},
      {1, 1, Rgb(127, 126, 125)},        {r - 1, 0, Rgb(172, 171, 167)},
      {r, 1, Rgb(172, 171, 167)},        {r - 1, 1, Rgb(119, 119, 119)},
      {0, b - 1, Rgb(172, 171, 166)},    {1, b, Rgb(172, 171, 166)},
      {1, b - 1, Rgb(104, 104, 104)},    {r - 1, b, Rgb(172, 171, 167)},
      {r, b - 1, Rgb(172, 171, 167)},    {r - 1, b - 1, Rgb(104, 104, 104)},
      {100, 0, Rgb(190, 190, 190)},      {100, b, Rgb(190, 190, 190)},
      {0, kMiddle, Rgb(190, 190, 190)},  {r, kMiddle, Rgb(190, 190, 190)},
      {100, 1, Rgb(239, 239, 239)},      {100, b - 1, Rgb(239, 239, 239)},
      {1, kMiddle, Rgb(239, 239, 239)},  {r - 1, kMiddle, Rgb(239, 239, 239)},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(image.Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
  }
}

TEST_F(ProgressBarXPTest, EveryStyleAndTheVerticalBarShowTheValue) {
  for (int style = 0; style <= 9; ++style) {
    for (int orientation : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "style " << style << ", orientation " << orientation);
      // A vertical bar stands on its short side.
      control.width = (orientation == 0 ? kWidth : kHeight) * 15;
      control.height = (orientation == 0 ? kHeight : kWidth) * 15;
      ProgressBarXP bar(control);
      bar.SetScrolling(style);
      bar.SetOrientation(orientation);
      const forms::PixelImage empty = Drawing();
      bar.SetValue(60);
      const forms::PixelImage filled = Drawing();
      EXPECT_EQ(filled.width() * 15, static_cast<int>(control.width));
      EXPECT_NE(filled, empty);
      bar.SetShowText(true);
      EXPECT_NE(Drawing(), filled);
    }
  }
}

TEST_F(ProgressBarXPTest, AVerticalBarFillsFromTheBottom) {
  control.width = kHeight * 15;
  control.height = kWidth * 15;
  ProgressBarXP bar(control);
  bar.SetOrientation(1);
  bar.SetValue(50);
  const forms::PixelImage& image = Drawing();
  EXPECT_NE(image.Pixel(kMiddle, kWidth - 4), kWhite);  // the first block's row
  EXPECT_EQ(image.Pixel(kMiddle, 4), kWhite);
}

}  // namespace
}  // namespace cofrix::update
