#include "renderers/win32/Win32Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderers/win32/FormGeometry.h"
#include "renderers/win32/FormPainter.h"
#include "renderers/win32/GdiObjects.h"
#include "forms/Desktop.h"
#include "forms/HeadlessRenderer.h"
#include "forms/PixelImage.h"

namespace cofrix::renderers::win32 {
namespace {

TEST(FormGeometry, TwipsBecomePixelsAtTheScreensDpi) {
  EXPECT_EQ(TwipsToPixels(4665, 96), 311);
  EXPECT_EQ(TwipsToPixels(4665, 120), 389);
  EXPECT_EQ(TwipsToPixels(-3090, 96), -206);
  EXPECT_EQ(TwipsToPixels(PixelsToTwips(37, 120), 120), 37);
}

TEST(FormGeometry, TheMouseGoesToTheLastAddedVisibleControlUnderIt) {
  forms::HeadlessRenderer headless;
  forms::Desktop desktop{headless};
  forms::Form form(desktop, L"Form");
  Place(form.Add(forms::ControlKind::Image, L"Strip"), 0, 0, 1500, 1500);
  Place(form.Add(forms::ControlKind::Label, L"Label1"), 150, 150, 300, 300);
  forms::Control& hidden = form.Add(forms::ControlKind::Image, L"Pressed");
  Place(hidden, 150, 150, 300, 300);
  hidden.visible = false;
  Place(form.Add(forms::ControlKind::TextBox, L"Text1"), 600, 600, 300, 300);
  Place(form.Add(forms::ControlKind::Timer, L"Timer1"), 0, 0, 1500, 1500);

  struct Case {
    POINT point;
    const wchar_t* control;
  };
  const Case cases[] = {
      {{15, 15}, L"Label1"},   // over the strip and the label: the label came later
      {{30, 30}, L"Strip"},    // the label ends before pixel 30
      {{45, 45}, L"Strip"},    // a text box is a window of its own
      {{150, 10}, nullptr},    // outside every control
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    const forms::Control* found = ControlAt(form, c.point, 96);
    if (c.control == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name().name, c.control);
    }
  }
}

TEST(FormGeometry, AControlInAPictureBoxCountsFromItAndIsClippedByIt) {
  forms::HeadlessRenderer headless;
  forms::Desktop desktop{headless};
  forms::Form form(desktop, L"Form");
  forms::Control& frame = form.Add(forms::ControlKind::PictureBox, L"Picture1");
  forms::Control& slider = form.Add(forms::ControlKind::PictureBox, L"Picture3");
  forms::Control& track = form.Add(forms::ControlKind::PictureBox, L"Picture2");
  Place(frame, 150, 150, 1500, 600);
  Place(track, 30, 30, 900, 300);
  track.container = &frame;
  Place(slider, -450, 0, 1200, 300);
  slider.container = &track;

  const RECT rect = ControlRect(slider, 96);
  EXPECT_EQ(rect.left, -18);  // 10 + 2 - 30 pixels
  EXPECT_EQ(rect.top, 12);
  // Contents come after their container, whatever order they were added in.
  EXPECT_EQ(DrawingOrder(form), (std::vector<forms::Control*>{&frame, &track, &slider}));
  EXPECT_EQ(ControlAt(form, POINT{20, 15}, 96), &slider);
  // Right of the track the slider is clipped away: the frame is under the mouse there.
  EXPECT_EQ(ControlAt(form, POINT{80, 15}, 96), &frame);
  track.visible = false;
  EXPECT_EQ(DrawingOrder(form), (std::vector<forms::Control*>{&frame}));
}

TEST(FormGeometry, StylesFollowTheForm) {
  forms::HeadlessRenderer headless;
  forms::Desktop desktop{headless};
  forms::Form form(desktop, L"Form");
  WindowStyles plain = StylesFor(form);
  EXPECT_EQ(plain.style & (WS_POPUP | WS_CAPTION), static_cast<DWORD>(WS_POPUP));
  EXPECT_TRUE(plain.exStyle & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(plain.exStyle & WS_EX_TOPMOST);
  form.topMost = true;
  form.showInTaskbar = true;
  WindowStyles changed = StylesFor(form);
  EXPECT_TRUE(changed.exStyle & WS_EX_TOPMOST);
  EXPECT_FALSE(changed.exStyle & WS_EX_TOOLWINDOW);

  // A form with a border is a tool window with a caption and a close box.
  form.nonClientHeight = 375;
  WindowStyles bordered = StylesFor(form);
  EXPECT_EQ(bordered.style & (WS_CAPTION | WS_SYSMENU),
            static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
  EXPECT_TRUE(bordered.exStyle & WS_EX_TOOLWINDOW);
  form.controlBox = false;
  EXPECT_FALSE(StylesFor(form).style & WS_SYSMENU);
}

// The rest needs real windows; ctest under Wine without a display has none.
class Win32RendererTest : public testing::Test {
 protected:
  void SetUp() override {
    renderer_ = Win32Renderer::Create();
    if (renderer_ == nullptr) GTEST_SKIP() << "this session has no display";
    desktop_ = std::make_unique<forms::Desktop>(*renderer_);
    form_ = std::make_unique<forms::Form>(*desktop_, L"Prompt");
    form_->width = 4665;
    form_->height = 1140;
    form_->left = 1500;
    form_->top = 1500;
    form_->keyPreview = true;
    text1_ = &form_->Add(forms::ControlKind::TextBox, L"Text1");
    Place(*text1_, 1395, 495, 2355, 300);
    text1_->maxLength = 5;
    text1_->passwordChar = L'*';
    image1_ = &form_->Add(forms::ControlKind::Image, L"Image1");
    Place(*image1_, 3825, 405, 600, 375);
    image1_->onMouseDown = [this](int) { seen_.push_back(L"down"); };
    image1_->onMouseUp = [this](int) { seen_.push_back(L"up"); };
    image1_->onClick = [this] { seen_.push_back(L"click"); };
    form_->onKeyDown = [this](int key) { seen_.push_back(L"key " + std::to_wstring(key)); };
    form_->Show(forms::Modality::Modeless);
    window_ = renderer_->WindowOf(*form_);
    ASSERT_NE(window_, nullptr);
    edit_ = FindWindowExW(window_, nullptr, L"EDIT", nullptr);
  }

  // Until the model has seen what the window queued.
  void Settle() {
    for (int pass = 0; pass < 5; ++pass) desktop_->DoEvents();
  }

  LPARAM PixelOf(const forms::Control& control) {
    const RECT rect = ControlRect(control, renderer_->Dpi());
    return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }

  std::unique_ptr<Win32Renderer> renderer_;
  std::unique_ptr<forms::Desktop> desktop_;
  std::unique_ptr<forms::Form> form_;
  forms::Control* text1_ = nullptr;
  forms::Control* image1_ = nullptr;
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
  std::vector<std::wstring> seen_;
};

TEST_F(Win32RendererTest, TheFormIsABorderlessPopupOfItsTwips) {
  const int dpi = renderer_->Dpi();
  RECT rect{};
  GetWindowRect(window_, &rect);
  EXPECT_EQ(rect.right - rect.left, TwipsToPixels(4665, dpi));
  EXPECT_EQ(rect.bottom - rect.top, TwipsToPixels(1140, dpi));
  EXPECT_EQ(rect.left, TwipsToPixels(1500, dpi));
  EXPECT_FALSE(GetWindowLongW(window_, GWL_STYLE) & WS_CAPTION);
  EXPECT_TRUE(GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

  // What the model changes, the window follows.
  form_->topMost = true;
  form_->left = 3000;
  Settle();
  GetWindowRect(window_, &rect);
  EXPECT_EQ(rect.left, TwipsToPixels(3000, dpi));
  EXPECT_TRUE(GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(Win32RendererTest, TheTextBoxIsAPasswordEditKeptEqualToTheModel) {
  ASSERT_NE(edit_, nullptr);
  EXPECT_EQ(SendMessageW(edit_, EM_GETPASSWORDCHAR, 0, 0), L'*');
  EXPECT_EQ(SendMessageW(edit_, EM_GETLIMITTEXT, 0, 0), 5);

  for (wchar_t c : std::wstring(L"secreto")) SendMessageW(edit_, WM_CHAR, c, 0);
  Settle();
  EXPECT_EQ(text1_->text, L"secre");  // the box's limit held the rest back

  SendMessageW(edit_, WM_CHAR, VK_BACK, 0);
  Settle();
  EXPECT_EQ(text1_->text, L"secr");

  text1_->text.clear();
  Settle();
  EXPECT_EQ(GetWindowTextLengthW(edit_), 0);
}

TEST_F(Win32RendererTest, EnterAndEscapeGoToTheFormAndNotIntoTheBox) {
  ASSERT_NE(edit_, nullptr);
  PostMessageW(edit_, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(edit_, WM_KEYDOWN, VK_ESCAPE, 0);
  Settle();
  EXPECT_EQ(seen_, (std::vector<std::wstring>{L"key 13", L"key 27"}));
  EXPECT_EQ(GetWindowTextLengthW(edit_), 0);
}

TEST_F(Win32RendererTest, AClickOnAHotAreaIsDownUpAndClick) {
  PostMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, PixelOf(*image1_));
  PostMessageW(window_, WM_LBUTTONUP, 0, PixelOf(*image1_));
  Settle();
  EXPECT_EQ(seen_, (std::vector<std::wstring>{L"down", L"up", L"click"}));

  // Released somewhere else: no click.
  seen_.clear();
  PostMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, PixelOf(*image1_));
  PostMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  Settle();
  EXPECT_EQ(seen_, (std::vector<std::wstring>{L"down", L"up"}));
}

TEST_F(Win32RendererTest, AModalFormTakesTheInputFromTheOthersUntilItCloses) {
  forms::Form modal(*desktop_, L"Modal");
  modal.width = 3000;
  modal.height = 1500;
  bool ownerWasEnabled = true;
  modal.onActivate = [&] {
    ownerWasEnabled = IsWindowEnabled(window_) != FALSE;
    // The close box and Alt+F4 ask the model, which unloads the form.
    PostMessageW(renderer_->WindowOf(modal), WM_CLOSE, 0, 0);
  };
  modal.Show(forms::Modality::Modal);
  EXPECT_FALSE(ownerWasEnabled);
  EXPECT_FALSE(modal.IsLoaded());
  EXPECT_TRUE(IsWindowEnabled(window_));
}

// The hourglass stands over the whole window, its text box included, until it is taken back.
TEST_F(Win32RendererTest, TheHourglassCoversTheWindowAndItsChildrenUntilTakenBack) {
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  auto pointerOver = [](HWND window) {
    SetCursor(LoadCursorW(nullptr, IDC_CROSS));
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  ASSERT_NE(edit_, nullptr);
  desktop_->SetScreenPointer(forms::ScreenPointer::Hourglass);
  EXPECT_EQ(pointerOver(window_), wait);
  EXPECT_EQ(pointerOver(edit_), wait);
  desktop_->SetScreenPointer(forms::ScreenPointer::Default);
  EXPECT_NE(pointerOver(window_), wait);
  EXPECT_NE(pointerOver(edit_), wait);
}

TEST_F(Win32RendererTest, APushButtonIsARealButtonThatClicks) {
  forms::Form about(*desktop_, L"About");
  about.width = 3000;
  about.height = 1500;
  forms::Control& ok = about.Add(forms::ControlKind::CommandButton, L"Command1");
  Place(ok, 1500, 900, 1095, 360);
  ok.caption = L"OK";
  ok.onClick = [&] { about.Unload(); };
  about.onActivate = [&] {
    HWND button = FindWindowExW(renderer_->WindowOf(about), nullptr, L"BUTTON", L"OK");
    PostMessageW(button, BM_CLICK, 0, 0);
  };
  about.Show(forms::Modality::Modal);
  EXPECT_FALSE(about.IsLoaded());
}

TEST_F(Win32RendererTest, TimersTickWhileAModalFormWaitsForInput) {
  forms::Form modal(*desktop_, L"Modal");
  modal.width = 3000;
  modal.height = 1500;
  forms::Control& timer = modal.Add(forms::ControlKind::Timer, L"Timer1");
  timer.SetInterval(20);
  int ticks = 0;
  timer.onTimer = [&] {
    if (++ticks == 5) modal.Unload();
  };
  modal.Show(forms::Modality::Modal);
  EXPECT_EQ(ticks, 5);
}

TEST_F(Win32RendererTest, ABorderedFormKeepsItsClientSizeInsideTheSystemsFrame) {
  forms::Form tool(*desktop_, L"Tool");
  // A frame guessed far from any system's: the controls still get the client they need.
  tool.nonClientWidth = 20 * 15;
  tool.nonClientHeight = 60 * 15;
  tool.width = 430 * 15 + tool.nonClientWidth;
  tool.height = 189 * 15 + tool.nonClientHeight;
  tool.Show(forms::Modality::Modeless);
  const int dpi = renderer_->Dpi();
  RECT client{};
  ASSERT_TRUE(GetClientRect(renderer_->WindowOf(tool), &client));
  EXPECT_EQ(client.right, TwipsToPixels(430 * 15, dpi));
  EXPECT_EQ(client.bottom, TwipsToPixels(189 * 15, dpi));
}

TEST_F(Win32RendererTest, AUserControlShowsWhatItDrew) {
  forms::Form form(*desktop_, L"Bar");
  forms::Control& bar = form.Add(forms::ControlKind::UserControl, L"ProgressBarXP1");
  Place(bar, 150, 150, 60, 60);
  bar.drawing = std::make_shared<forms::PixelImage>(4, 4, forms::Rgb(49, 106, 197));

  ScreenDc screen;
  UniqueMemoryDc dc(CreateCompatibleDC(screen.get()));
  UniqueBitmap canvas(CreateCompatibleBitmap(screen.get(), 20, 20));
  ScopedSelection selected(dc.get(), canvas.get());
  PictureResources pictures(GetModuleHandleW(nullptr));
  FontCache fonts;
  FormPainter(pictures, fonts).Paint(dc.get(), form, SIZE{20, 20}, 96);
  EXPECT_EQ(GetPixel(dc.get(), 11, 11), RGB(49, 106, 197));
  EXPECT_EQ(GetPixel(dc.get(), 15, 15), GetSysColor(COLOR_BTNFACE));
}

TEST_F(Win32RendererTest, ClosingAFormDestroysItsWindow) {
  form_->Unload();
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(renderer_->WindowOf(*form_), nullptr);
}

}  // namespace
}  // namespace cofrix::renderers::win32
