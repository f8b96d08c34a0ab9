// The close box: a window without one stays open when the user asks to close it.
#include <gtest/gtest.h>

#include <vector>

#include "forms/Desktop.h"
#include "forms/Form.h"
#include "forms/Renderer.h"

namespace cofrix::forms {
namespace {

// A user who clicks the modal window's close box once and then leaves; it notes whether
// the window was still loaded after the click.
class CloseClicker final : public Renderer {
 public:
  void OpenWindow(Form&, bool) override {}
  void CloseWindow(Form&) override {}
  MessageAnswer ShowMessage(const MessageRequest&) override { return MessageAnswer::Ok; }
  void ProcessPending(InputSink&) override {}
  WaitOutcome WaitForInput(Form* modal, std::optional<double>, InputSink& sink) override {
    if (modal == nullptr) return WaitOutcome::InputEnded;
    if (!clicked) {
      clicked = true;
      InputEvent close;
      close.kind = InputEvent::Kind::Close;
      sink.Deliver(*modal, close);
      return WaitOutcome::Delivered;
    }
    stillOpen = modal->IsLoaded();
    return WaitOutcome::InputEnded;
  }
  void DragWindow(Form&) override {}
  void SetScreenPointer(ScreenPointer) override {}
  double Seconds() override { return 0; }
  int Dpi() override { return 96; }
  PixelSize ScreenSize() override { return {1024, 768}; }

  bool clicked = false;
  bool stillOpen = false;
};

TEST(CloseBox, OnlyAWindowWithACloseBoxClosesFromIt) {
  for (bool controlBox : {true, false}) {
    SCOPED_TRACE(controlBox);
    CloseClicker user;
    Desktop desktop(user);
    Form form(desktop, L"FrmUp");
    form.nonClientWidth = 90;
    form.nonClientHeight = 360;
    form.controlBox = controlBox;
    form.Show(Modality::Modal);
    EXPECT_TRUE(user.clicked);
    EXPECT_EQ(user.stillOpen, !controlBox);
  }
}

}  // namespace
}  // namespace cofrix::forms
