// The real program in a terminal of its own, as a person uses it: each window asks by the
// names its picture shows, each can be left the way its picture offers, and the terminal
// is as it was when the program ends, however it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>

#include "app/posix/ProgramRun.h"
#include "password/PasswordVerifier.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/SqliteRegistry.h"

namespace cofrix {
namespace {

namespace fs = std::filesystem;

constexpr char kEnter[] = "\r";
constexpr char kEsc[] = "\x1b";

// "cofrix 1.2" or "cofrix 1.2.3" on a line of its own.
bool IsVersionLine(const std::string& shown) {
  const std::string start = "cofrix ", end = "\r\n";
  if (!shown.starts_with(start) || !shown.ends_with(end)) return false;
  const std::string version = shown.substr(start.size(), shown.size() - start.size() - end.size());
  const auto dots = std::count(version.begin(), version.end(), '.');
  return (dots == 1 || dots == 2) && version.front() != '.' && version.back() != '.' &&
         version.find("..") == std::string::npos &&
         version.find_first_not_of("0123456789.") == std::string::npos;
}

class TerminalSessionTest : public test::ProgramRun {
 protected:
  bool StoredPasswordIs(const std::wstring& password) {
    platform::posix::SqliteRegistry hive(registry().string());
    platform::posix::PosixFileSystem files;
    system::clsRegistryAccess access(hive, files);
    return password::VerifyPassword(password, password::LoadPassword(access));
  }

  // Ends the session, which must end as a request ends, and checks that the terminal's
  // echo and line mode are back as they were before the program started.
  void ExpectEndedWithTheTerminalAsItWas(test::TerminalSession& session, const termios& before) {
    const std::optional<int> status = session.Ended();
    ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << session.Shown();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << session.Shown();
    const tcflag_t modes = ECHO | ICANON | ISIG;
    EXPECT_EQ(session.Mode().c_lflag & modes, before.c_lflag & modes) << session.Shown();
  }

  // Opens the main window with the stored password and chooses "Alterar Senha".
  void OpenChangePassword(test::TerminalSession& session, const std::string& password) {
    ASSERT_TRUE(session.Awaits("== Senha para configurar o Cofrix ==\r\nSenha: "));
    session.Type(password + kEnter);
    ASSERT_TRUE(session.Awaits("== Cofrix ==\r\nEscolha o \u00edcone para as pastas protegidas"));
    ASSERT_TRUE(session.Awaits("Esc) fechar\r\n> "));
    const std::string number = test::MenuNumber(session.Shown(), "Alterar Senha");
    ASSERT_FALSE(number.empty()) << session.Shown();
    session.Type(number + kEnter);
    ASSERT_TRUE(session.Awaits("== Alterar Senha ==\r\nDigite a senha: "));
  }
};

TEST_F(TerminalSessionTest, FirstPasswordIsDefinedAfterABlankFieldWithTheConfirmationTypedAgain) {
  auto session = StartInTerminal({});
  const termios before = session->ModeAtStart();
  ASSERT_TRUE(session->Awaits("Antes de utilizar o Cofrix \u00e9 necess\u00e1rio definir uma "
                              "senha de acesso\r\n[Enter] OK "));
  session->Type(kEnter);
  ASSERT_TRUE(session->Awaits("== Definir a senha de acesso ==\r\nDigite a senha: "));
  session->Type(std::string("   ") + kEnter);
  ASSERT_TRUE(session->Awaits("Confirme: "));
  session->Type(std::string("abcd") + kEnter);
  ASSERT_TRUE(session->Awaits("Informe a nova senha antes de prosseguir"));
  session->Type(kEnter);
  // The confirmation keeps what it held and shows it as stars; what is typed replaces it.
  ASSERT_TRUE(session->Awaits("Digite a senha: "));
  session->Type(std::string("abcd") + kEnter);
  ASSERT_TRUE(session->Awaits("Confirme: ****"));
  session->Type(std::string("abcd") + kEnter);
  ASSERT_TRUE(session->Awaits("Senha cadastrada ccom sucesso."));
  session->Type(kEnter);
  // Esc leads from the box to the prompt's buttons, and Esc there leaves it.
  ASSERT_TRUE(session->Awaits("== Senha para configurar o Cofrix ==\r\nSenha: "));
  session->Type(kEsc);
  ASSERT_TRUE(session->Awaits("  1) Senha\r\n  2) OK\r\n  Esc) cancelar\r\n> "));
  session->Type(kEsc);

  ExpectEndedWithTheTerminalAsItWas(*session, before);
  EXPECT_TRUE(StoredPasswordIs(L"abcd"));
  EXPECT_EQ(session->Shown().find("abcd"), std::string::npos) << "a password was echoed";
}

TEST_F(TerminalSessionTest, AMismatchEmptiesBothFieldsAndARetrySucceeds) {
  StorePassword(L"antiga");
  auto session = StartInTerminal({});
  const termios before = session->ModeAtStart();
  OpenChangePassword(*session, "antiga");
  session->Type(std::string("nova1") + kEnter);
  ASSERT_TRUE(session->Awaits("Confirme: "));
  session->Type(std::string("nova2") + kEnter);
  ASSERT_TRUE(session->Awaits("A confirma\u00e7\u00e3o da senha n\u00e3o \u00e9 igual a senha"));
  session->Type(kEnter);
  ASSERT_TRUE(session->Awaits("Digite a senha: "));
  session->Type(std::string("nova1") + kEnter);
  // Emptied: nothing of the refused confirmation stays in the box.
  ASSERT_TRUE(session->Awaits("Confirme: "));
  session->Type(std::string("nova1") + kEnter);
  ASSERT_TRUE(session->Awaits("Senha cadastrada ccom sucesso."));
  session->Type(kEnter);
  ASSERT_TRUE(session->Awaits("Esc) fechar\r\n> "));
  session->Type(kEsc);

  ExpectEndedWithTheTerminalAsItWas(*session, before);
  EXPECT_TRUE(StoredPasswordIs(L"nova1"));
}

TEST_F(TerminalSessionTest, AChangeOfPasswordIsCancelledFromTheWindowsButtons) {
  StorePassword(L"antiga");
  auto session = StartInTerminal({});
  const termios before = session->ModeAtStart();
  OpenChangePassword(*session, "antiga");
  // A word typed into a box is text, whatever it says; only the Esc key leaves it.
  session->Type(std::string("esc") + kEnter);
  ASSERT_TRUE(session->Awaits("Confirme: "));
  session->Type(kEsc);
  ASSERT_TRUE(session->Awaits("  1) Digite a senha: ***\r\n  2) Confirme\r\n  3) Cancelar\r\n"
                              "  4) OK\r\n  Esc) cancelar\r\n> "));
  session->Type(std::string("3") + kEnter);
  // Back in the main window, which Esc closes without applying anything.
  ASSERT_TRUE(session->Awaits("Esc) fechar\r\n> "));
  session->Type(kEsc);

  ExpectEndedWithTheTerminalAsItWas(*session, before);
  EXPECT_TRUE(StoredPasswordIs(L"antiga"));
  EXPECT_FALSE(StoredPasswordIs(L"esc"));
}

// However the user leaves a password prompt that is half typed, the terminal comes back as
// it was and the request ends as a cancel does: nothing on disk changes.
struct Interruption {
  const char* name;
  const char* keys;  // typed, or nothing when the program gets a signal
  int signal;
};

class InterruptedPromptTest : public TerminalSessionTest,
                              public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedPromptTest, LeavesTheTerminalAndTheFolderAsTheyWere) {
  StorePassword(L"segredo");
  fs::create_directory(driveC() / "Fotos");
  std::ofstream(driveC() / "Fotos" / "praia.jpg") << "foto";
  auto session = StartInTerminal({"(P)C:\\Fotos"});
  const termios before = session->ModeAtStart();
  ASSERT_TRUE(session->Awaits("== Senha para proteger a pasta ==\r\nSenha: "));
  session->Type("segr");
  ASSERT_TRUE(session->Awaits("****"));
  EXPECT_EQ(session->Mode().c_lflag & ECHO, 0u) << "the terminal echoes the password";

  if (GetParam().keys[0] != '\0') session->Type(GetParam().keys);
  if (GetParam().signal != 0) session->Signal(GetParam().signal);

  ExpectEndedWithTheTerminalAsItWas(*session, before);
  EXPECT_EQ(session->Shown().find("Progresso"), std::string::npos) << session->Shown();
  EXPECT_EQ(session->Shown().find("segr"), std::string::npos);
  EXPECT_EQ(std::ifstream(driveC() / "Fotos" / "praia.jpg").get(), 'f');
  EXPECT_EQ(std::distance(fs::directory_iterator(driveC()), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(driveC() / "Fotos"), fs::directory_iterator()),
            1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InterruptedPromptTest,
    // Ctrl-D ends the input on an empty line only, as a shell's does: Ctrl-U empties it.
    ::testing::Values(Interruption{"CtrlC", "\x03", 0}, Interruption{"CtrlD", "\x15\x04", 0},
                      Interruption{"Sigterm", "", SIGTERM}, Interruption{"Sighup", "", SIGHUP}),
    [](const ::testing::TestParamInfo<Interruption>& testInfo) { return testInfo.param.name; });

TEST_F(TerminalSessionTest, HelpAndVersionAnswerWithoutStartingTheProgram) {
  auto help = StartInTerminal({"--help"});
  ASSERT_TRUE(help->Ended().has_value());
  for (const char* part : {"Uso: cofrix [PEDIDO]", "(P)PASTA   protege a pasta",
                           "(D)PASTA   desprotege a pasta", "COFRIX_DRIVE_C", "COFRIX_REGISTRY",
                           "COFRIX_OPENER", "COFRIX_UI", "COFRIX_ANSWERS", "COFRIX_TRANSCRIPT"}) {
    EXPECT_NE(help->Shown().find(part), std::string::npos) << part << "\n" << help->Shown();
  }
  auto version = StartInTerminal({"--version"});
  ASSERT_TRUE(version->Ended().has_value());
  EXPECT_TRUE(IsVersionLine(version->Shown())) << version->Shown();
  // Neither asked for a password first, nor left a setting behind.
  EXPECT_TRUE(fs::is_empty(registry()));
}

}  // namespace
}  // namespace cofrix
