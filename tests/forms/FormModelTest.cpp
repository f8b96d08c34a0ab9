#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/Desktop.h"
#include "forms/Form.h"
#include "forms/HeadlessRenderer.h"

namespace cofrix::forms {
namespace {

using Kind = TranscriptRecord::Kind;

class FormModel : public ::testing::Test {
 protected:
  // A small prompt in the shape of the program's windows: a password box, an OK hot area
  // with a hidden pressed face, and key preview.
  void BuildPrompt(Form& form) {
    form.caption = L" Senha";
    form.width = 4665;
    form.height = 1140;
    form.keyPreview = true;
    Control& text = form.Add(ControlKind::TextBox, L"Text1");
    text.maxLength = 20;
    text.passwordChar = L'*';
    Control& ok = form.Add(ControlKind::Image, L"Image1");
    Control& pressed = form.Add(ControlKind::Image, L"Image2");
    pressed.visible = false;
    pressed.picture = Picture{L"ok-pressed", 40, 25};
    form.onLoad = [&] { log_.push_back(L"Load"); };
    form.onActivate = [&] { log_.push_back(L"Activate"); };
    form.onQueryUnload = [&] { log_.push_back(L"QueryUnload"); };
    form.onUnload = [&] { log_.push_back(L"Unload"); };
    ok.onMouseDown = [&](int) { ok.picture = pressed.picture; log_.push_back(L"Down"); };
    ok.onMouseUp = [&](int) { ok.picture = Picture{}; log_.push_back(L"Up"); };
    ok.onClick = [&] { Confirm(form); };
    form.onKeyDown = [&](int key) {
      log_.push_back(L"Key " + std::to_wstring(key));
      if (key == key::kReturn) Confirm(form);
      if (key == key::kEscape) form.Unload();
    };
  }

  void Confirm(Form& form) {
    log_.push_back(L"Confirm " + form.Find(L"Text1")->text);
    form.Unload();
  }

  std::vector<Kind> Kinds() const {
    std::vector<Kind> kinds;
    for (const auto& record : renderer_.transcript()) kinds.push_back(record.kind);
    return kinds;
  }

  HeadlessRenderer renderer_;
  Desktop desktop_{renderer_};
  std::vector<std::wstring> log_;
};

TEST_F(FormModel, ModalShowRunsTheLifecycleAndReturnsWhenTheFormIsUnloaded) {
  Form prompt(desktop_, L"FrmSenha");
  BuildPrompt(prompt);
  renderer_.Feed(L"type Segredo\nclick Image1");
  prompt.Show(Modality::Modal);

  EXPECT_FALSE(prompt.IsLoaded());
  EXPECT_EQ(log_, (std::vector<std::wstring>{L"Load", L"Activate", L"Down", L"Up",
                                             L"Confirm Segredo", L"QueryUnload", L"Unload"}));
  EXPECT_TRUE(prompt.Find(L"Image1")->picture.empty());
  ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Show, Kind::Close}));
  EXPECT_EQ(renderer_.transcript()[0].form, L"FrmSenha");
  EXPECT_EQ(renderer_.transcript()[0].caption, L" Senha");
  EXPECT_TRUE(renderer_.transcript()[0].modal);
}

TEST_F(FormModel, KeysReachTheFormOnlyWithKeyPreviewWhileATextBoxHasTheFocus) {
  Form prompt(desktop_, L"FrmSenha");
  BuildPrompt(prompt);
  prompt.keyPreview = false;
  // Enter goes to the text box, which has no handler; the click then closes the form.
  renderer_.Feed(L"type abc\nenter\nclick Image1");
  prompt.Show(Modality::Modal);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), L"Key 13"), 0);
  EXPECT_NE(std::find(log_.begin(), log_.end(), L"Confirm abc"), log_.end());

  log_.clear();
  Form preview(desktop_, L"FrmSenha");
  BuildPrompt(preview);
  renderer_.Feed(L"type abc\nenter");
  preview.Show(Modality::Modal);
  EXPECT_EQ(log_, (std::vector<std::wstring>{L"Load", L"Activate", L"Key 13", L"Confirm abc",
                                             L"QueryUnload", L"Unload"}));
}

TEST_F(FormModel, TypingStopsAtTheMaximumLengthAndAddsToTheText) {
  Form prompt(desktop_, L"FrmSenha");
  BuildPrompt(prompt);
  renderer_.Feed(L"type 0123456789\ntype  abcdefghijkl \nenter");
  prompt.Show(Modality::Modal);
  EXPECT_EQ(prompt.Find(L"Text1")->text, L"0123456789 abcdefghi");
}

// With the script used up a prompt is closed as Escape would close it; a window that does
// not close on Escape is closed all the same, or the program would wait for ever.
TEST_F(FormModel, UsedUpAnswersCloseTheModalForm) {
  Form prompt(desktop_, L"FrmSenha");
  BuildPrompt(prompt);
  prompt.Show(Modality::Modal);
  EXPECT_EQ(log_, (std::vector<std::wstring>{L"Load", L"Activate", L"Key 27", L"QueryUnload",
                                             L"Unload"}));

  log_.clear();
  Form main(desktop_, L"Form1");
  main.onUnload = [&] { log_.push_back(L"Unload"); };
  main.Show(Modality::Modal);
  EXPECT_FALSE(main.IsLoaded());
  EXPECT_EQ(log_, std::vector<std::wstring>{L"Unload"});
}

TEST_F(FormModel, AModalFormOverAnotherTakesTheAnswersUntilItCloses) {
  Form main(desktop_, L"Form1");
  Form change(desktop_, L"FrmAlteraSenha");
  change.startUpPosition = StartUpPosition::CenterOwner;
  change.width = 6180;
  change.height = 2910;
  main.left = 1000;
  main.top = 500;
  main.width = 7200;
  main.height = 4320;
  Control& changeButton = main.Add(ControlKind::Image, L"Image2");
  Control& ok = main.Add(ControlKind::Image, L"Image3");
  Control& field = change.Add(ControlKind::TextBox, L"Text1");
  Control& confirm = change.Add(ControlKind::Image, L"Image1");
  changeButton.onClick = [&] {
    change.Show(Modality::Modal);
    log_.push_back(L"back with " + field.text);
  };
  ok.onClick = [&] { main.Unload(); };
  confirm.onClick = [&] { change.Unload(); };

  renderer_.Feed(L"click Image2\ntype nova\nclick Image1\nclick Image3");
  main.Show(Modality::Modal);

  EXPECT_EQ(log_, std::vector<std::wstring>{L"back with nova"});
  EXPECT_FALSE(main.IsLoaded());
  EXPECT_EQ(renderer_.answersLeft(), 0u);
  ASSERT_EQ(renderer_.transcript().size(), 4u);
  EXPECT_EQ(renderer_.transcript()[1].form, L"FrmAlteraSenha");
  EXPECT_EQ(renderer_.transcript()[2].form, L"FrmAlteraSenha");
  EXPECT_EQ(renderer_.transcript()[2].kind, Kind::Close);
  EXPECT_EQ(change.left, 1000 + (7200 - 6180) / 2.0f);
  EXPECT_EQ(change.top, 500 + (4320 - 2910) / 2.0f);
}

// A mouse-down that opens a modal window: the rest of the click waits for the window
// under the mouse, and does not reach it while the modal one is up.
TEST_F(FormModel, TheRestOfAClickWaitsWhileAWindowItOpenedIsModal) {
  Form main(desktop_, L"Form1");
  Form about(desktop_, L"FrmSobre");
  Control& strip = main.Add(ControlKind::Image, L"Image8");
  strip.onMouseDown = [&](int) {
    log_.push_back(L"Down");
    about.Show(Modality::Modal);
  };
  strip.onMouseUp = [&](int) { log_.push_back(L"Up"); };
  strip.onClick = [&] {
    log_.push_back(L"Click");
    main.Unload();
  };
  about.onLoad = [&] { log_.push_back(L"About"); };
  about.onUnload = [&] { log_.push_back(L"About closed"); };
  renderer_.Feed(L"click Image8");
  main.Show(Modality::Modal);
  EXPECT_EQ(log_, (std::vector<std::wstring>{L"Down", L"About", L"About closed", L"Up",
                                             L"Click"}));
}

TEST_F(FormModel, AnswersAWindowCannotTakeAreRecordedAndSkipped) {
  Form prompt(desktop_, L"FrmSenha");
  BuildPrompt(prompt);
  Form pictures(desktop_, L"Form1");
  Control& icon = pictures.Add(ControlKind::Image, L"Image1", 3);
  icon.onClick = [&] { pictures.Unload(); };
  renderer_.Feed(L"click Image9\nclick Image2\nok\ntype x\nclick Image1(2)\nclick Image1(3)");
  pictures.Show(Modality::Modal);

  std::vector<std::wstring> rejected;
  for (const auto& record : renderer_.transcript()) {
    if (record.kind == Kind::Error) rejected.push_back(record.answer);
  }
  EXPECT_EQ(rejected, (std::vector<std::wstring>{L"click Image9", L"click Image2", L"ok",
                                                 L"type x", L"click Image1(2)"}));
  EXPECT_FALSE(pictures.IsLoaded());
}

TEST_F(FormModel, AFormShownFromItsOwnLoadIsActivatedAfterLoadAndShowReturnsAtOnce) {
  Form progress(desktop_, L"FrmProgress");
  progress.startUpPosition = StartUpPosition::CenterScreen;
  progress.width = 1995;
  progress.height = 165;
  progress.onLoad = [&] {
    log_.push_back(L"Load");
    progress.Show(Modality::Modeless);
    desktop_.DoEvents();
    log_.push_back(L"Load done");
  };
  progress.onActivate = [&] { log_.push_back(L"Activate"); };
  progress.Show(Modality::Modeless);

  EXPECT_TRUE(progress.IsShown());
  EXPECT_EQ(log_, (std::vector<std::wstring>{L"Load", L"Load done", L"Activate"}));
  ASSERT_EQ(renderer_.transcript().size(), 1u);
  EXPECT_FALSE(renderer_.transcript()[0].modal);
  // 1024 x 768 pixels at 96 DPI.
  EXPECT_EQ(progress.left, (15360 - 1995) / 2.0f);
  EXPECT_EQ(progress.top, (11520 - 165) / 2.0f);

  progress.Unload();
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Show, Kind::Close}));
}

TEST_F(FormModel, AFormThatUnloadsItselfInLoadIsNeverShown) {
  Form form(desktop_, L"FrmSobre");
  form.onLoad = [&] { form.Unload(); };
  form.Show(Modality::Modal);
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_TRUE(renderer_.transcript().empty());
}

}  // namespace
}  // namespace cofrix::forms
