#include "renderers/tty/TtyRenderer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "forms/Desktop.h"
#include "forms/Form.h"
#include "platform/posix/UniqueFd.h"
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
      ASSERT_GT(left.count(), 0) << "the terminal did not show in time: " << text << "\n"
                                 << shown_;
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

  // Shows the form modally as the program would, within the tests' time limit.
  void ShowModal(forms::Form& form) {
    auto program = std::async(std::launch::async, [&] { form.Show(forms::Modality::Modal); });
    Finish(program);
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

  tcflag_t LineModes() {
    termios mode{};
    tcgetattr(terminal_.get(), &mode);
    return mode.c_lflag & (ECHO | ICANON);
  }

  UniqueFd user_;
  UniqueFd terminal_;
  std::optional<TtyRenderer> renderer_;
  std::optional<forms::Desktop> desktop_;
  std::string shown_;
};

// A prompt of one password box and an OK button, as the password prompt is: Enter
// accepts the box, Escape closes the window.
struct PasswordWindow {
  explicit PasswordWindow(forms::Desktop& desktop) : form(desktop, L"FrmSenha") {
    form.title = L"Senha para proteger a pasta";
    box.passwordChar = L'*';
    box.maxLength = 20;
    forms::Place(box, 1000, 500, 2000, 200);
    forms::Describe(box, forms::Role::TextBox, L"Senha");
    forms::Place(ok, 3500, 400, 600, 400);
    forms::Describe(ok, forms::Role::Button, L"OK");
    ok.onClick = [this] { accepted = box.text; };
    form.keyPreview = true;
    form.onLoad = [this] { box.SetFocus(); };
    form.onKeyDown = [this](int key) {
      if (key == forms::key::kReturn) accepted = box.text;
      if (key == forms::key::kEscape) escaped = true;
      form.Unload();
    };
  }
  forms::Form form;
  forms::Control& box = form.Add(forms::ControlKind::TextBox, L"Text1");
  forms::Control& ok = form.Add(forms::ControlKind::Image, L"Image1");
  std::wstring accepted;
  bool escaped = false;
};

TEST_F(TtyRendererTest, PasswordBoxIsAskedByNameWithAStarForEachCharacterAndNoEcho) {
  const tcflag_t before = LineModes();
  PasswordWindow window(*desktop_);
  auto program = std::async(std::launch::async, [&] { window.form.Show(forms::Modality::Modal); });
  ReadUntil("== Senha para proteger a pasta ==\r\nSenha: ");
  EXPECT_EQ(LineModes() & ECHO, 0u) << "the terminal would echo the password";
  Type("s\xc3\xa9gredo\r");
  Finish(program);

  EXPECT_EQ(window.accepted, L"s\u00e9gredo");
  EXPECT_NE(Shown().find("Senha: *******\r\n"), std::string::npos) << shown_;
  EXPECT_EQ(shown_.find("gredo"), std::string::npos);
  EXPECT_EQ(LineModes(), before);
}

TEST_F(TtyRendererTest, KeysEditTheLineAsAFieldWouldAndWhatTheBoxHeldIsReplaced) {
  struct Case {
    const char* name;
    std::wstring held;
    std::string typed;
    std::wstring accepted;
  };
  const Case cases[] = {
      {"backspace", L"", "abx\x7f" "c\r", L"abc"},
      {"ctrl-u", L"", "abc\x15xy\r", L"xy"},
      {"arrow keys ignored", L"", "a\x1b[Ab\x1bOD\r", L"ab"},
      {"at most its length", L"", "abcdefghijklmnopqrstuvwxyz\r", L"abcdefghijklmnopqrst"},
      {"typing replaces", L"abcd", "xy\r", L"xy"},
      {"enter keeps", L"abcd", "\r", L"abcd"},
      {"backspace empties what it held", L"abcd", "\x7fz\r", L"z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PasswordWindow window(*desktop_);
    window.form.onLoad = [&] {
      window.box.SetFocus();
      window.box.text = c.held;
    };
    Type(c.typed);
    ShowModal(window.form);
    EXPECT_EQ(window.accepted, c.accepted);
  }
  // What a box held shows as stars before anything is typed.
  EXPECT_NE(Shown().find("Senha: ****"), std::string::npos) << shown_;
}

TEST_F(TtyRendererTest, EscOrAnEmptyLineLeadsToTheButtonsWhereEscIsTheWayOut) {
  for (const char* leave : {"\x1b", "\r"}) {
    SCOPED_TRACE(leave[0] == '\r' ? "empty line" : "esc");
    PasswordWindow window(*desktop_);
    auto program =
        std::async(std::launch::async, [&] { window.form.Show(forms::Modality::Modal); });
    ReadUntil("Senha: ");
    Type(leave);
    ReadUntil("  1) Senha\r\n  2) OK\r\n  Esc) cancelar\r\n> ");
    // A number not in the menu asks again; a word typed here is a command.
    Type("7\r");
    ReadUntil("> 7\r\n> ");
    Type("esc\r");
    Finish(program);
    EXPECT_TRUE(window.escaped);
    EXPECT_EQ(window.accepted, L"");
    shown_.clear();
  }
}

TEST_F(TtyRendererTest, TheMenuLeadsBackToABoxAndToTheButtons) {
  PasswordWindow window(*desktop_);
  Type("\x1b");
  Type("1\r");           // back to the box
  Type("segredo\x1b");   // typed, then to the buttons, the box keeping it
  Type("2\r");           // OK takes what the box holds; the window stays
  Type("\x1b" "\x1b");  // Esc at the box's next question, and Esc again leaves
  ShowModal(window.form);
  EXPECT_EQ(window.accepted, L"segredo");
  EXPECT_TRUE(window.escaped);
  EXPECT_NE(Shown().find("  1) Senha: *******\r\n  2) OK\r\n"), std::string::npos) << shown_;
}

TEST_F(TtyRendererTest, EscLeavesByTheCancelControlElseByTheWindowsOwnWay) {
  struct Case {
    const char* name;
    bool cancelControl;
    bool takesKeys;
    bool closeBox;
    const char* escapeLine;
    const char* outcome;
  };
  const Case cases[] = {
      {"cancel control", true, true, true, "Esc) cancelar", "Cancelar"},
      {"its own Esc", false, true, true, "Esc) cancelar", "Esc"},
      {"its close box", false, false, true, "Esc) fechar", "closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forms::Form form(*desktop_, L"FrmAlteraSenha");
    std::string outcome;
    forms::Control& cancel = form.Add(forms::ControlKind::Image, L"Image4");
    forms::Describe(cancel, forms::Role::Button, L"Cancelar");
    cancel.onClick = [&] {
      outcome = "Cancelar";
      form.Unload();
    };
    if (c.cancelControl) form.cancelControl = &cancel;
    if (c.takesKeys) {
      form.onKeyDown = [&](int key) {
        if (key == forms::key::kEscape) outcome = "Esc";
        form.Unload();
      };
    }
    form.controlBox = c.closeBox;
    form.onUnload = [&] {
      if (outcome.empty()) outcome = "closed";
    };
    Type("\x1b");
    ShowModal(form);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_NE(Shown().find(c.escapeLine), std::string::npos) << shown_;
    shown_.clear();
  }
}

TEST_F(TtyRendererTest, AWindowShowsItsTextsAndItsChoicesByNameInReadingOrder) {
  forms::Form form(*desktop_, L"Form1");
  form.caption = L"Cofrix";
  form.description = L"Escolha o \u00edcone para as pastas protegidas";
  int clicked = 0;
  // Added out of order: the menu follows the places, row by row.
  forms::Control& ok = form.Add(forms::ControlKind::Image, L"Image3");
  forms::Place(ok, 4900, 3400, 1800, 460);
  forms::Describe(ok, forms::Role::Button, L"OK");
  ok.onClick = [&] { form.Unload(); };
  for (int index = 1; index <= 3; ++index) {
    forms::Control& icon = form.Add(forms::ControlKind::Image, L"Image1", index);
    forms::Place(icon, 500.0f + 1200.0f * static_cast<float>(index), 1900, 900, 760);
    forms::Describe(icon, forms::Role::Choice, L"\u00cdcone " + std::to_wstring(index));
    icon.chosen = index == 2;
    icon.onClick = [&clicked, index] { clicked = index; };
  }
  forms::Control& version = form.Add(forms::ControlKind::Label, L"Label3");
  forms::Place(version, 5100, 420, 630, 240);
  forms::Describe(version, forms::Role::Text, L"Vers\u00e3o");
  version.caption = L"1.0";
  forms::Control& help = form.Add(forms::ControlKind::Label, L"Label5");
  forms::Place(help, 5500, 900, 660, 200);
  help.role = forms::Role::Link;
  help.caption = L"Ajuda     |";
  help.onClick = [] {};
  form.Find(L"Image1", 3)->visible = false;
  form.Add(forms::ControlKind::Image, L"Image8").onClick = [] {};  // no role: nobody meets it

  Type("2\r4\r");
  ShowModal(form);

  EXPECT_EQ(clicked, 1);
  EXPECT_NE(Shown().find("== Cofrix ==\r\nEscolha o \u00edcone para as pastas protegidas\r\n"
                         "  Vers\u00e3o: 1.0\r\n"
                         "  1) Ajuda\r\n  2) ( ) \u00cdcone 1\r\n  3) (*) \u00cdcone 2\r\n"
                         "  4) OK\r\n  Esc) fechar\r\n> "),
            std::string::npos)
      << shown_;
  EXPECT_EQ(shown_.find("Image"), std::string::npos);
}

TEST_F(TtyRendererTest, ASignalGivesTheTerminalBackAndClosesTheWindowAsEscWould) {
  const tcflag_t before = LineModes();
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    renderer_.reset();
    desktop_.reset();
    renderer_.emplace(terminal_.get(), terminal_.get());
    desktop_.emplace(*renderer_);
    PasswordWindow window(*desktop_);
    auto program =
        std::async(std::launch::async, [&] { window.form.Show(forms::Modality::Modal); });
    ReadUntil("Senha: ");
    Type("meio");
    ReadUntil("****");
    ASSERT_NE(LineModes(), before);
    kill(getpid(), signal);
    Finish(program);
    EXPECT_TRUE(window.escaped);
    EXPECT_EQ(window.accepted, L"");
    EXPECT_EQ(LineModes(), before);
    // Once the user asked to stop, a question gets the answer that changes nothing.
    EXPECT_EQ(desktop_->Show(L"Deseja tentar?", forms::MessageButtons::YesNo),
              forms::MessageAnswer::No);
    shown_.clear();
  }
}

TEST_F(TtyRendererTest, ClosedTerminalClosesTheWindowAsEscapeWould) {
  PasswordWindow window(*desktop_);
  auto program = std::async(std::launch::async, [&] { window.form.Show(forms::Modality::Modal); });
  ReadUntil("Senha: ");
  user_.reset();
  Finish(program);

  EXPECT_FALSE(window.form.IsLoaded());
  EXPECT_TRUE(window.escaped);
}

TEST_F(TtyRendererTest, MessageBoxShowsItsLinesAndTakesTheChosenButton) {
  struct Case {
    std::string typed;
    forms::MessageButtons buttons;
    forms::MessageAnswer answer;
  };
  const Case cases[] = {
      {"\r", forms::MessageButtons::Ok, forms::MessageAnswer::Ok},
      {"\r", forms::MessageButtons::YesNo, forms::MessageAnswer::Yes},
      {"talvez\rN\r", forms::MessageButtons::YesNo, forms::MessageAnswer::No},
      {"n\xc3\xa3o\r", forms::MessageButtons::YesNo, forms::MessageAnswer::No},
      {"sim\r", forms::MessageButtons::YesNo, forms::MessageAnswer::Yes},
      {"\x1b", forms::MessageButtons::YesNo, forms::MessageAnswer::No},
      {"\x1b", forms::MessageButtons::Ok, forms::MessageAnswer::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.typed);
    EXPECT_EQ(desktop_->Show(L"Primeira\rSegunda", c.buttons), c.answer);
  }
  EXPECT_NE(Shown().find("[Cofrix]\r\nPrimeira\r\nSegunda\r\n"), std::string::npos);
}

// Texts from outside (a folder's name, the update server's answer) reach the terminal with
// their control characters shown, never obeyed; the message's own line breaks still break.
TEST_F(TtyRendererTest, ControlCharactersOfATextAreShownNotSentToTheTerminal) {
  forms::Form form(*desktop_, L"FrmUp");
  form.caption = L"Atualiza\u00e7\u00e3o \x1b]0;root\x07";
  form.description = L"Vers\u00e3o\x9b" L"2J nova";
  forms::Control& label = form.Add(forms::ControlKind::Label, L"Label1");
  forms::Place(label, 500, 500, 2000, 240);
  forms::Describe(label, forms::Role::Text, L"Pasta");
  label.caption = L"C:\\Fotos\u202egpj.exe";
  forms::Control& ok = form.Add(forms::ControlKind::Image, L"Image1");
  forms::Place(ok, 3500, 400, 600, 400);
  forms::Describe(ok, forms::Role::Button, L"OK\r\n1) Sim");
  ok.onClick = [&] { form.Unload(); };
  Type("1\r\r");
  ShowModal(form);
  desktop_->Show(L"Resposta: \x1b[2J\x1b[H\a\rFalso\nfim\r\nOutra", forms::MessageButtons::Ok);

  EXPECT_NE(Shown().find("== Atualiza\u00e7\u00e3o \\x1b]0;root\\x07 ==\r\n"
                         "Vers\u00e3o\\x9b2J nova\r\n"
                         "  Pasta: C:\\Fotos\\u202egpj.exe\r\n"
                         "  1) OK\\x0d\\x0a1) Sim\r\n"),
            std::string::npos)
      << shown_;
  EXPECT_NE(shown_.find("[Cofrix]\r\nResposta: \\x1b[2J\\x1b[H\\x07\r\nFalso\\x0afim\r\n"
                        "Outra\r\n"),
            std::string::npos)
      << shown_;
  for (const char* obeyed : {"\x1b", "\x07", "\xc2\x9b", "\xe2\x80\xae"}) {
    EXPECT_EQ(shown_.find(obeyed), std::string::npos) << "sent to the terminal: " << obeyed;
  }
}

// The update installer ends the program right after its message, its windows still open.
TEST_F(TtyRendererTest, AnAnsweredMessageGivesTheTerminalBackEvenOverAWindowThatAsks) {
  const tcflag_t before = LineModes();
  PasswordWindow window(*desktop_);
  tcflag_t whileOpen = 0;
  tcflag_t afterMessage = 0;
  window.form.onActivate = [&] {
    whileOpen = LineModes();
    desktop_->Show(L"O Cofrix será fechado para que a atualização seja feita.");
    afterMessage = LineModes();
    window.form.Unload();
  };
  Type("\r");
  ShowModal(window.form);
  EXPECT_EQ(whileOpen & ECHO, 0u);
  EXPECT_EQ(afterMessage, before);
}

// A window without a way out of its own, as the "Sobre" window: Esc closes it all the same.
TEST_F(TtyRendererTest, EscapeLeavesAWindowThatTakesNoKeys) {
  forms::Form form(*desktop_, L"FrmSobre");
  forms::Control& help = form.Add(forms::ControlKind::Label, L"Label5");
  help.role = forms::Role::Link;
  help.caption = L"Ajuda     |";
  help.onClick = [] {};
  forms::Control& ok = form.Add(forms::ControlKind::CommandButton, L"Command1");
  forms::Describe(ok, forms::Role::Button, L"OK");
  bool okClicked = false;
  ok.onClick = [&] { okClicked = true; };

  Type("2\resc\r");
  ShowModal(form);

  EXPECT_TRUE(okClicked);
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_NE(Shown().find("1) Ajuda\r\n  2) OK\r\n"), std::string::npos) << shown_;
}

TEST_F(TtyRendererTest, TheHourglassIsOneLineThatTheProgramIsWorking) {
  desktop_->SetScreenPointer(forms::ScreenPointer::Hourglass);
  desktop_->SetScreenPointer(forms::ScreenPointer::Hourglass);
  desktop_->SetScreenPointer(forms::ScreenPointer::Default);
  EXPECT_EQ(Shown(), "\r\nAguarde...\r\n");
}

TEST_F(TtyRendererTest, ProgressWindowIsDrawnAsABarThatFillsAndEndsWithItsOk) {
  forms::Form form(*desktop_, L"FrmProgress");
  form.title = L"Progresso";
  forms::Control& slider = form.Add(forms::ControlKind::PictureBox, L"Picture3");
  slider.width = 300;
  slider.left = -300;
  forms::Control& finished = form.Add(forms::ControlKind::PictureBox, L"Picture4");
  forms::Describe(finished, forms::Role::Picture, L"OK");
  finished.visible = false;
  forms::Control& timer = form.Add(forms::ControlKind::Timer, L"Timer1");
  timer.onTimer = [&] {
    if (finished.visible) {
      form.Unload();
    } else if (slider.left >= 0) {
      finished.visible = true;
    } else {
      slider.left += 100;
    }
  };
  timer.SetInterval(1);

  form.Show(forms::Modality::Modeless);
  desktop_->RunUntilAllClosed();

  const std::string& shown = Shown();
  EXPECT_NE(shown.find("== Progresso ==\r\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\r[" + std::string(10, '#') + std::string(20, '.') + "]"),
            std::string::npos);
  EXPECT_NE(shown.find("\r[" + std::string(30, '#') + "] OK\r\n"), std::string::npos) << shown;
}

}  // namespace
}  // namespace cofrix
