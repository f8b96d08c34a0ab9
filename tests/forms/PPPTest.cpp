#include "forms/PPP.h"

#include <gtest/gtest.h>

#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::forms {
namespace {

// The main window's design: a 480 x 288-pixel picture, drawn at 96 DPI (15 twips a pixel).
constexpr float kClientWidth = 480 * 15;
constexpr float kClientHeight = 288 * 15;

struct WindowCase {
  int dpi;
  float nonClientWidth;
  float nonClientHeight;
  float expectedWidth;
  float expectedHeight;
  bool recorded;
};

void DesignMainWindow(Form& host, float nonClientWidth, float nonClientHeight) {
  host.picture = Picture{L"form1", 480, 288};
  host.nonClientWidth = nonClientWidth;
  host.nonClientHeight = nonClientHeight;
  host.width = kClientWidth + nonClientWidth;
  host.height = kClientHeight + nonClientHeight;
}

class PPPWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PPPWindow, FitsTheClientAreaToThePicture) {
  const WindowCase& c = GetParam();
  HeadlessRenderer renderer(HeadlessRenderer::Options{c.dpi, {1024, 768}});
  Desktop desktop(renderer);
  Form host(desktop, L"Form1");
  DesignMainWindow(host, c.nonClientWidth, c.nonClientHeight);
  host.Add(ControlKind::UserControl, L"UserControl11");
  PPP ppp;
  ppp.AjustarDpi(host);

  EXPECT_FLOAT_EQ(host.width, c.expectedWidth);
  EXPECT_FLOAT_EQ(host.height, c.expectedHeight);
  EXPECT_EQ(ppp.SavedLayout().size(), c.recorded ? 1u : 0u);
  EXPECT_EQ(ppp.DesignScaleWidth(), 7200);
  EXPECT_EQ(ppp.DesignScaleHeight(), 4320);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PPPWindow,
    ::testing::Values(
        // Designed at its picture's size: nothing to do.
        WindowCase{96, 0, 0, 7200, 4320, false},
        // 480 pixels are 5760 twips at 120 DPI.
        WindowCase{120, 0, 0, 5760, 3456, true},
        // A border keeps its thickness; at 96 DPI the client area already fits.
        WindowCase{96, 120, 450, 7320, 4770, true},
        WindowCase{120, 120, 450, 5880, 3906, true},
        WindowCase{144, 0, 0, 4800, 2880, true}));

TEST(PPPControls, ScaleByTheRatioOfTheClientAreasAt120Dpi) {
  HeadlessRenderer renderer(HeadlessRenderer::Options{120, {1024, 768}});
  Desktop desktop(renderer);
  Form host(desktop, L"Form1");
  DesignMainWindow(host, 0, 0);
  Control& ppp = host.Add(ControlKind::UserControl, L"UserControl11");
  ppp.width = 615;
  ppp.height = 555;
  Control& label = host.Add(ControlKind::Label, L"Label3");
  label.left = 5130;
  label.top = 1920;
  label.width = 630;
  label.height = 240;
  label.fontSize = 9.75f;
  Control& icon = host.Add(ControlKind::Image, L"Image1", 2);
  icon.left = 1680;
  icon.top = 1920;
  icon.width = 930;
  icon.height = 765;
  icon.fontSize = 8;  // an image has no font: left alone
  Control& combo = host.Add(ControlKind::ComboBox, L"Combo1");
  combo.left = 1500;
  combo.top = 300;
  combo.width = 2000;
  combo.height = 315;
  combo.fontSize = 12;
  Control& line = host.Add(ControlKind::Line, L"Line1");
  line.x1 = 100;
  line.y1 = 200;
  line.x2 = 50;
  line.y2 = 1000;
  Control& timer = host.Add(ControlKind::Timer, L"Timer1");
  timer.left = 30;

  PPP control;
  control.AjustarDpi(host);

  EXPECT_FLOAT_EQ(ppp.width, 492);
  EXPECT_FLOAT_EQ(ppp.height, 444);
  EXPECT_FLOAT_EQ(label.top, 1536);
  EXPECT_FLOAT_EQ(label.left, 4104);
  EXPECT_FLOAT_EQ(label.width, 504);
  EXPECT_FLOAT_EQ(label.height, 192);
  EXPECT_FLOAT_EQ(label.fontSize, 7.8f);
  EXPECT_FLOAT_EQ(icon.left, 1344);
  EXPECT_FLOAT_EQ(icon.width, 744);
  EXPECT_FLOAT_EQ(icon.height, 612);
  EXPECT_FLOAT_EQ(icon.fontSize, 8);
  // A combo box moves, widens and takes the smaller font, but keeps its height.
  EXPECT_FLOAT_EQ(combo.left, 1200);
  EXPECT_FLOAT_EQ(combo.top, 240);
  EXPECT_FLOAT_EQ(combo.width, 1600);
  EXPECT_FLOAT_EQ(combo.height, 315);
  EXPECT_FLOAT_EQ(combo.fontSize, 9.6f);
  // A line's spans may be negative and scale with its ends.
  EXPECT_FLOAT_EQ(line.x1, 80);
  EXPECT_FLOAT_EQ(line.y1, 160);
  EXPECT_FLOAT_EQ(line.x2, 40);
  EXPECT_FLOAT_EQ(line.y2, 800);
  EXPECT_FLOAT_EQ(timer.left, 30);
  ASSERT_EQ(control.SavedLayout().size(), 6u);
  EXPECT_FLOAT_EQ(control.SavedLayout()[4].width, -50);
}

}  // namespace
}  // namespace cofrix::forms
