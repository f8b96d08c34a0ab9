#include "renderers/tty/TtyRenderer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "platform/posix/UniqueFd.h"
#include "forms/Desktop.h"
#include "forms/Form.h"
#include "support/posix/BoundedWaits.h"

namespace cofrix {
namespace {

using renderers::tty::TtyRenderer;
using platform::posix::UniqueFd;

// A pseudo-terminal: the renderer works on its terminal end, the test plays the user at
// the other.
class TtyRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int master = -1;
    int terminal = -1;
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    user_.reset(master);
    terminal_.reset(terminal);
    renderer_.emplace(terminal_.get(), terminal_.get());
    desktop_.emplace(*renderer_);
  }

  void Type(const std::string& text) {
    ASSERT_EQ(write(user_.get(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // Reads what the terminal shows until the text appears, within the tests' time limit.
  void ReadUntil(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + test::kWaitLimit;
    while (shown_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      ASSERT_GT(left.count(), 0) << "the terminal did not show in time: " << text;
      pollfd waiting{user_.get(), POLLIN, 0};
      if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[256];
      ssize_t got = read(user_.get(), chunk, sizeof chunk);
      ASSERT_GT(got, 0) << "the terminal closed before showing: " << text;
      shown_.append(chunk, static_cast<size_t>(got));
    }
  }

  // Waits for the program's side of the test. A window still open after the time limit
  // fails the test, and the terminal is closed, which closes any window as Escape would;
  // one that does not close even then ends the suite with the reason.
  void Finish(std::future<void>& program) {
    if (program.wait_for(test::kWaitLimit) == std::future_status::ready) return;
    ADD_FAILURE() << "the window did not close within " << test::kWaitLimit.count() << " ms";
    user_.reset();
    if (program.wait_for(test::kWaitLimit) == std::future_status::ready) return;
    std::fprintf(stderr, "the window did not close even with its terminal closed\n");
    std::abort();
  }

  // Whatever the terminal has shown and not yet been read.
  const std::string& Shown() {
    char chunk[256];
    pollfd waiting{user_.get(), POLLIN, 0};
    while (poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN) != 0) {
      ssize_t got = read(user_.get(), chunk, sizeof chunk);
      if (got <= 0) break;
      shown_.append(chunk, static_cast<size_t>(got));
    }
    return shown_;
  }

  bool EchoOn() {
    termios mode{};
    tcgetattr(terminal_.get(), &mode);
    return (mode.c_lflag & ECHO) != 0;
  }

  UniqueFd user_;
  UniqueFd terminal_;
  std::optional<TtyRenderer> renderer_;
  std::optional<forms::Desktop> desktop_;
  std::string shown_;
};

// A prompt of one password box that closes on Enter and Escape.
struct PasswordWindow {
  explicit PasswordWindow(forms::Desktop& desktop) : form(desktop, L"FrmSenha") {
    box.passwordChar = L'*';
    form.keyPreview = true;
    form.onLoad = [this] { box.SetFocus(); };
    form.onKeyDown = [this](int key) {
      if (key == forms::key::kReturn) accepted = box.text;
      form.Unload();
    };
  }
  forms::Form form;
  forms::Control& box = form.Add(forms::ControlKind::TextBox, L"Text1");
  std::wstring accepted;
};

TEST_F(TtyRendererTest, PasswordIsReadWithoutEchoAndEchoComesBack) {
  PasswordWindow window(*desktop_);
  auto program = std::async(std::launch::async, [&] { window.form.Show(forms::Modality::Modal); });
  ReadUntil("Text1: ");
  Type("s\xc3\xa9gredo\n");
  Finish(program);

  EXPECT_EQ(window.accepted, L"s\u00e9gredo");
  EXPECT_EQ(Shown().find("gredo"), std::string::npos);
  EXPECT_TRUE(EchoOn());
}

TEST_F(TtyRendererTest, BoxesAreFilledInTurnAndEnterFollowsTheLast) {
  forms::Form form(*desktop_, L"FrmAlteraSenha");
  forms::Control& first = form.Add(forms::ControlKind::TextBox, L"Text1");
  forms::Control& second = form.Add(forms::ControlKind::TextBox, L"Text2");
  forms::Control& hidden = form.Add(forms::ControlKind::TextBox, L"Text3");
  hidden.visible = false;
  std::wstring entered;
  form.keyPreview = true;
  form.onKeyDown = [&](int key) {
    if (key == forms::key::kReturn) entered = first.text + L"/" + second.text;
    form.Unload();
  };
  Type("segredo\nconfirmada\n");
  form.Show(forms::Modality::Modal);

  EXPECT_EQ(entered, L"segredo/confirmada");
  EXPECT_NE(Shown().find("Text2: "), std::string::npos);
  EXPECT_EQ(shown_.find("Text3"), std::string::npos);
}

TEST_F(TtyRendererTest, ClosedTerminalClosesTheWindowAsEscapeWould) {
  PasswordWindow window(*desktop_);
  auto program = std::async(std::launch::async, [&] { window.form.Show(forms::Modality::Modal); });
  ReadUntil("Text1: ");
  user_.reset();
  Finish(program);

  EXPECT_FALSE(window.form.IsLoaded());
  EXPECT_EQ(window.accepted, L"");
}

TEST_F(TtyRendererTest, MessageBoxShowsItsLinesAndTakesTheChosenButton) {
  struct Case {
    std::string typed;
    forms::MessageButtons buttons;
    forms::MessageAnswer answer;
  };
  const Case cases[] = {
      {"\n", forms::MessageButtons::Ok, forms::MessageAnswer::Ok},
      {"\n", forms::MessageButtons::YesNo, forms::MessageAnswer::Yes},
      {"talvez\nN\n", forms::MessageButtons::YesNo, forms::MessageAnswer::No},
      {"n\xc3\xa3o\n", forms::MessageButtons::YesNo, forms::MessageAnswer::No},
      {"sim\n", forms::MessageButtons::YesNo, forms::MessageAnswer::Yes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.typed);
    EXPECT_EQ(desktop_->Show(L"Primeira\rSegunda", c.buttons), c.answer);
  }
  EXPECT_NE(Shown().find("[Cofrix]\r\nPrimeira\r\nSegunda\r\n"), std::string::npos);
}

TEST_F(TtyRendererTest, MenuOffersTheVisibleClickablePicturesByNumber) {
  forms::Form form(*desktop_, L"Form1");
  std::wstring clicked;
  for (int index = 1; index <= 3; ++index) {
    forms::Control& image = form.Add(forms::ControlKind::Image, L"Image1", index);
    image.onClick = [&, index] {
      clicked = L"Image1(" + std::to_wstring(index) + L")";
      form.Unload();
    };
  }
  form.Find(L"Image1", 2)->visible = false;
  form.Add(forms::ControlKind::Image, L"Image2");  // nothing happens on its click

  Type("9\n2\n");
  form.Show(forms::Modality::Modal);

  EXPECT_EQ(clicked, L"Image1(3)");
  EXPECT_NE(Shown().find("1) Image1(1)\r\n  2) Image1(3)\r\n  Esc"), std::string::npos);
  EXPECT_EQ(shown_.find("Image2"), std::string::npos);
}

TEST_F(TtyRendererTest, MenuNamesWhatLabelsAndButtonsShowAndEscapeLeavesAnyWindow) {
  forms::Form form(*desktop_, L"FrmSobre");
  forms::Control& help = form.Add(forms::ControlKind::Label, L"Label5");
  help.caption = L"Ajuda     |";
  help.onClick = [] {};
  forms::Control& ok = form.Add(forms::ControlKind::CommandButton, L"Command1");
  ok.caption = L"OK";
  bool okClicked = false;
  ok.onClick = [&] { okClicked = true; };

  // The window takes no keys: Escape closes it all the same.
  Type("2\nesc\n");
  form.Show(forms::Modality::Modal);

  EXPECT_TRUE(okClicked);
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_NE(Shown().find("1) Label5 (Ajuda)\r\n  2) Command1 (OK)\r\n"), std::string::npos)
      << shown_;
}

// A terminal has no pointer: the hourglass is a line saying the program is working, once.
TEST_F(TtyRendererTest, TheHourglassIsOneLineThatTheProgramIsWorking) {
  desktop_->SetScreenPointer(forms::ScreenPointer::Hourglass);
  desktop_->SetScreenPointer(forms::ScreenPointer::Hourglass);
  desktop_->SetScreenPointer(forms::ScreenPointer::Default);
  EXPECT_EQ(Shown(), "\r\nAguarde...\r\n");
}

TEST_F(TtyRendererTest, ProgressWindowIsDrawnAsABarThatFills) {
  forms::Form form(*desktop_, L"FrmProgress");
  forms::Control& slider = form.Add(forms::ControlKind::PictureBox, L"Picture3");
  slider.width = 300;
  slider.left = -300;
  forms::Control& timer = form.Add(forms::ControlKind::Timer, L"Timer1");
  timer.onTimer = [&] {
    if (slider.left >= 0) {
      form.Unload();
    } else {
      slider.left += 100;
    }
  };
  timer.SetInterval(1);

  form.Show(forms::Modality::Modeless);
  desktop_->RunUntilAllClosed();

  const std::string& shown = Shown();
  EXPECT_NE(shown.find("\r[" + std::string(10, '#') + std::string(20, '.') + "]"),
            std::string::npos);
  EXPECT_NE(shown.find("\r[" + std::string(30, '#') + "]"), std::string::npos);
}

}  // namespace
}  // namespace cofrix
