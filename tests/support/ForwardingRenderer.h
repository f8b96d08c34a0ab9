#pragma once
// A renderer that hands every call to a headless one: a test or a benchmark derives from it
// and overrides only the calls it watches or changes.
#include <optional>

#include "forms/HeadlessRenderer.h"

namespace cofrix::test {

class ForwardingRenderer : public forms::Renderer {
 public:
  explicit ForwardingRenderer(forms::HeadlessRenderer& inner) : inner_(inner) {}

  void OpenWindow(forms::Form& form, bool modal) override { inner_.OpenWindow(form, modal); }
  void CloseWindow(forms::Form& form) override { inner_.CloseWindow(form); }
  forms::MessageAnswer ShowMessage(const forms::MessageRequest& request) override {
    return inner_.ShowMessage(request);
  }
  void ProcessPending(forms::InputSink& sink) override { inner_.ProcessPending(sink); }
  forms::WaitOutcome WaitForInput(forms::Form* modal, std::optional<double> deadline,
                                  forms::InputSink& sink) override {
    return inner_.WaitForInput(modal, deadline, sink);
  }
  void DragWindow(forms::Form& form) override { inner_.DragWindow(form); }
  void SetScreenPointer(forms::ScreenPointer pointer) override {
    inner_.SetScreenPointer(pointer);
  }
  double Seconds() override { return inner_.Seconds(); }
  int Dpi() override { return inner_.Dpi(); }
  forms::PixelSize ScreenSize() override { return inner_.ScreenSize(); }

 protected:
  forms::HeadlessRenderer& inner_;
};

}  // namespace cofrix::test
