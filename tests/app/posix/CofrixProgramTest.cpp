#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/posix/ProgramRun.h"
#include "password/ModEncode.h"
#include "password/PasswordVerifier.h"

namespace cofrix {
namespace {

namespace fs = std::filesystem;
using CofrixProgramTest = test::ProgramRun;

TEST_F(CofrixProgramTest, OpenVerbOnAListableFolderOpensItWithoutAsking) {
  fs::create_directory(driveC() / "Documentos");
  // No password is stored either: the open verb is served before that matters.
  EXPECT_EQ(Run({"(A)C:\\Documentos"}), 0);
  EXPECT_EQ(Opened(), (driveC() / "Documentos").string());
  EXPECT_EQ(Transcript(), "");
}

TEST_F(CofrixProgramTest, ProtectOfANetworkFolderIsRefusedAfterThePassword) {
  StorePassword(L"segredo");
  EXPECT_EQ(Run({"(P)\\\\servidor\\fotos"}, "type segredo\nenter\n"), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "N\u00e3o \u00e9 habilitado proteger em unidades de rede"})
      << Transcript();
  // The progress window was shown and closed with the refusal.
  EXPECT_NE(UntimedTranscript().find("\"event\":\"close\",\"form\":\"FrmProgress\""),
            std::string::npos)
      << Transcript();
}

TEST_F(CofrixProgramTest, ThreeWrongPasswordsChangeNothing) {
  StorePassword(L"segredo");
  fs::create_directory(driveC() / "Fotos");
  EXPECT_EQ(Run({"(P)C:\\Fotos"},
                "type um\nenter\nok\ntype dois\nenter\nok\ntype tres\nenter\nok\n"),
            0);
  EXPECT_EQ(Messages(), std::vector<std::string>(3, "Senha incorreta!")) << Transcript();
  EXPECT_EQ(Transcript().find("FrmProgress"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(driveC() / "Fotos"));
  EXPECT_TRUE(fs::is_empty(driveC() / "Fotos"));
}

// Root lists every folder whatever its mode, so no lock holds against it: the protect fails
// and the folder keeps the mode its owner gave it.
TEST_F(CofrixProgramTest, AProtectThatCannotLockOutRootLeavesTheFoldersModeAsItWas) {
  if (geteuid() != 0) GTEST_SKIP() << "only root passes every permission check";
  StorePassword(L"segredo");
  const fs::path folder = driveC() / "Fotos";
  fs::create_directory(folder);
  std::ofstream(folder / "praia.jpg") << "foto";
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  const fs::perms before = fs::status(folder).permissions();

  EXPECT_EQ(Run({"(P)C:\\Fotos"}, "type segredo\nenter\nok\nok\n"), 0);
  ASSERT_EQ(Messages().size(), 2u) << Transcript();
  EXPECT_EQ(Messages()[1], "N\u00e3o foi poss\u00edvel proteger a pasta") << Transcript();
  EXPECT_EQ(fs::status(folder).permissions(), before);
  EXPECT_LT(getxattr(folder.c_str(), "user.cofrix.mode", nullptr, 0), 0);
  EXPECT_EQ(Content(folder / "praia.jpg"), "foto");
  EXPECT_EQ(std::distance(fs::directory_iterator(driveC()), fs::directory_iterator()), 1);
}

TEST_F(CofrixProgramTest, ProtectBesideAnAlreadyProtectedNameChangesNothing) {
  StorePassword(L"segredo");
  fs::create_directory(driveC() / "Fotos");
  std::ofstream(driveC() / "Fotos" / "praia.jpg") << "foto";
  fs::create_directory(driveC() / "Fotos.{00021401-0000-0000-C000-000000000045}");
  EXPECT_EQ(Run({"(P)C:\\Fotos"}, "type segredo\nenter\n"), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "J\u00e1 existe uma pasta protegida com este nome.\\r\\rMude o nome "
                            "da pasta antes proteger"})
      << Transcript();
  EXPECT_TRUE(fs::exists(driveC() / "Fotos" / "praia.jpg"));
  EXPECT_FALSE(fs::exists(driveC() / "Fotos" / "desktop.ini"));
}

TEST_F(CofrixProgramTest, WithoutAPasswordNoRequestIsServedUntilOneIsDefined) {
  fs::create_directory(driveC() / "Fotos");
  EXPECT_EQ(Run({"(P)C:\\Fotos"}, "esc\n"), 0);
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                "Antes de utilizar o Cofrix \u00e9 necess\u00e1rio definir uma senha de acesso",
                "Para utilizar o Cofrix \u00e9 necess\u00e1rio definir uma senha de acesso"}))
      << Transcript();
  EXPECT_EQ(Transcript().find("FrmSenha"), std::string::npos);
  EXPECT_TRUE(fs::exists(driveC() / "Fotos"));
}

TEST_F(CofrixProgramTest, WithoutACommandLineThePromptLeadsToTheMainWindow) {
  StorePassword(L"segredo");
  EXPECT_EQ(Run({}, "type segredo\nenter\n"), 0);
  std::string transcript = UntimedTranscript();
  size_t prompt = transcript.find("\"form\":\"FrmSenha\"");
  size_t main = transcript.find("\"event\":\"show\",\"form\":\"Form1\"");
  EXPECT_NE(prompt, std::string::npos) << transcript;
  EXPECT_NE(main, std::string::npos) << transcript;
  EXPECT_LT(prompt, main);

  EXPECT_EQ(Run({}, "esc\n"), 0);
  EXPECT_EQ(Transcript().find("Form1"), std::string::npos);
}

TEST_F(CofrixProgramTest, HelpOpensItsFirstPageInstalledBesideTheProgram) {
  StorePassword(L"segredo");
  EXPECT_EQ(Run({}, "type segredo\nenter\nclick Label5\nclick Image3\n"), 0);
  const fs::path page = Opened();
  EXPECT_EQ(page, test::ProgramPath().parent_path() / "help" / "index.htm");
  EXPECT_TRUE(fs::is_regular_file(page));
}

// The shell's open action quotes the path; given a shortcut file, Main hands it on and it
// reaches the protect branch, which must not rename it.
TEST_F(CofrixProgramTest, TheOpenActionOnAShortcutFileChangesNothing) {
  StorePassword(L"segredo");
  std::ofstream(driveC() / "atalho.lnk") << "L";
  EXPECT_EQ(Run({"(A)\"C:\\atalho.lnk\""}, "type segredo\nenter\n"), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"N\u00e3o foi poss\u00edvel proteger\\r\\rC:\\\\"
                                                 "atalho.lnk\\r\\rA pasta n\u00e3o existe"})
      << Transcript();
  EXPECT_EQ(std::distance(fs::directory_iterator(driveC()), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_regular_file(driveC() / "atalho.lnk"));
}

// The answers and the transcript are the tester's files, wherever the program runs.
TEST_F(CofrixProgramTest, FilesNamedInTheEnvironmentAreHostPathsWhateverTheCurrentFolder) {
  StorePassword(L"segredo");
  fs::create_directory(driveC() / "tmp");
  currentFolder = driveC();
  EXPECT_EQ(Run({"(P)C:\\Nada"}, "type segredo\nenter\n"), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"N\u00e3o foi poss\u00edvel proteger\\r\\rC:"
                                                 "\\\\Nada\\r\\rA pasta n\u00e3o existe"})
      << Transcript();
  EXPECT_TRUE(fs::is_empty(driveC() / "tmp"));
  EXPECT_EQ(StandardError(), "");
}

TEST_F(CofrixProgramTest, AnswersThatCannotBeReadOrATranscriptThatCannotBeWrittenEndTheRun) {
  StorePassword(L"segredo");
  fs::create_directory(driveC() / "Fotos");
  const fs::path missing = temp_.path() / "missing.txt";
  const fs::path nowhere = temp_.path() / "absent" / "transcript.jsonl";
  for (const std::string& setting :
       {"COFRIX_ANSWERS=" + missing.string(), "COFRIX_TRANSCRIPT=" + nowhere.string()}) {
    SCOPED_TRACE(setting);
    moreVariables = {setting};
    EXPECT_EQ(Run({"(P)C:\\Fotos"}, "type segredo\nenter\n"), 2);
    EXPECT_NE(StandardError().find(setting.substr(setting.find('=') + 1)), std::string::npos)
        << StandardError();
    EXPECT_TRUE(fs::is_empty(driveC() / "Fotos"));
    EXPECT_EQ(std::distance(fs::directory_iterator(driveC()), fs::directory_iterator()), 1);
  }
}

// Read as empty, a damaged registry would ask for a new password and fail to keep it.
TEST_F(CofrixProgramTest, ADamagedRegistryFileIsReportedByNameAndLeftAsItIs) {
  const fs::path hive = registry() / "HKEY_LOCAL_MACHINE.db";
  std::string damage;
  for (int line = 0; line < 200; ++line) damage += "this is no database\n";
  std::ofstream(hive, std::ios::binary) << damage;
  fs::create_directory(driveC() / "Fotos");

  EXPECT_EQ(Run({"(P)C:\\Fotos"}, "type segredo\nclick Text2\ntype segredo\nclick Image1\n"), 3);
  EXPECT_EQ(Messages(), std::vector<std::string>{"N\u00e3o foi poss\u00edvel ler o registro\\r\\r" +
                                                 hive.string() +
                                                 "\\r\\rO arquivo est\u00e1 danificado e n\u00e3o "
                                                 "foi alterado."})
      << Transcript();
  EXPECT_NE(StandardError().find(hive.string()), std::string::npos) << StandardError();
  EXPECT_EQ(Content(hive), damage);
  EXPECT_EQ(Transcript().find("FrmAlteraSenha"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(driveC() / "Fotos"));
}

// The scrambled form a marker keeps its values in.
std::string Scrambled(const std::string& text) {
  std::string scrambled = "q";
  for (auto it = text.rbegin(); it != text.rend(); ++it) scrambled += std::string(1, *it) + "q";
  return scrambled;
}

// Installations and markers from before verifiers hold the password itself.
TEST_F(CofrixProgramTest, APasswordStoredInTheOlderFormOpensAndIsStoredAgainAsAVerifier) {
  {
    platform::posix::SqliteRegistry hive(registry().string());
    platform::posix::PosixFileSystem files;
    system::clsRegistryAccess access(hive, files);
    access.WriteString(password::kSettingsKey, L"Data",
                       password::KeyedEncode(L"Segredo", password::PasswordCipherKey()));
  }
  EXPECT_EQ(Run({"(P)C:\\Nada"}, "type SEGREDO\nenter\n"), 0);
  EXPECT_EQ(Messages().size(), 1u) << Transcript();
  EXPECT_NE(Messages()[0].find("A pasta n\u00e3o existe"), std::string::npos) << Transcript();

  platform::posix::SqliteRegistry hive(registry().string());
  platform::posix::PosixFileSystem files;
  system::clsRegistryAccess access(hive, files);
  const std::wstring stored = password::LoadPassword(access);
  EXPECT_TRUE(password::ParseVerifier(stored).has_value());
  EXPECT_TRUE(password::VerifyPassword(L"segredo", stored));
}

TEST_F(CofrixProgramTest, AMarkerOfTheOlderFormOpensItsFolderWithItsPassword) {
  StorePassword(L"nossa senha");
  const std::string suffix = ".{00021401-0000-0000-C000-000000000045}";
  const fs::path locked = driveC() / ("Cofre" + suffix);
  const fs::path content = locked / ("Cofre" + suffix + "\u00a0");
  fs::create_directories(content);
  std::ofstream(content / "nota.txt") << "dados";
  std::ofstream(locked / "desktop.ini")
      << "[.ShellClassInfo]\r\nCLSID={00021401-0000-0000-C000-000000000045}\r\n[setup]\r\n"
      << "IconResource=" << Scrambled("Rui") << "\r\nCLSID=" << Scrambled("Segredo")
      << "\r\nIcon=" << Scrambled("999") << "\r\n";

  EXPECT_EQ(Run({"(D)C:\\Cofre" + suffix},
                "type nossa senha\nenter\nok\ntype segredo\nenter\n"),
            0);
  EXPECT_EQ(Opened(), (driveC() / "Cofre").string());
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "A pasta foi protegida por outro usu\u00e1rio do Cofrix.\\r\\rDigite a "
                            "senha que foi utilizada na prote\u00e7\u00e3o, ou conecte a unidade "
                            "ao PC de origem para desproteger."})
      << Transcript();
  EXPECT_TRUE(fs::exists(driveC() / "Cofre" / "nota.txt"));
  EXPECT_FALSE(fs::exists(driveC() / "Cofre" / "desktop.ini"));
}

// Requests refused after the password, before anything on disk is touched.
struct RefusedRequest {
  const char* name;
  std::string commandLine;
  std::string message;  // as the transcript escapes it
  bool progressShown;
};

class CofrixRefusalTest : public CofrixProgramTest,
                          public ::testing::WithParamInterface<RefusedRequest> {};

TEST_P(CofrixRefusalTest, ShowsItsMessageAndChangesNothing) {
  StorePassword(L"segredo");
  const fs::path fotos = driveC() / "Fotos.{00021401-0000-0000-C000-000000000045}";
  const fs::path videos = driveC() / "Meus videos";
  for (const fs::path& folder : {fotos, videos}) {
    fs::create_directory(folder);
    std::ofstream(folder / "praia.jpg") << "foto";
  }
  EXPECT_EQ(Run({GetParam().commandLine}, "type segredo\nenter\n"), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{GetParam().message}) << Transcript();
  EXPECT_EQ(Transcript().find("FrmProgress") != std::string::npos, GetParam().progressShown)
      << Transcript();
  for (const fs::path& folder : {fotos, videos}) {
    EXPECT_TRUE(fs::exists(folder / "praia.jpg")) << folder;
    EXPECT_FALSE(fs::exists(folder / "desktop.ini")) << folder;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CofrixRefusalTest,
    ::testing::Values(
        // Quotes after a verb stay part of the path, which then names no folder.
        RefusedRequest{"UnprotectVerbWithQuotes",
                       "(D)\"C:\\Fotos.{00021401-0000-0000-C000-000000000045}\"",
                       "N\u00e3o foi poss\u00edvel desproteger\\r\\r\\\"C:\\\\Fotos."
                       "{00021401-0000-0000-C000-000000000045}\\\"\\r\\rA pasta n\u00e3o existe",
                       true},
        RefusedRequest{"LibraryItem",
                       "(P)::{031E4825-7B94-4DC3-B131-E946B44C8DD5}\\Pictures.library-ms",
                       "Esta n\u00e3o \u00e9 uma pasta comum.\\r\\r\u00c9 uma biblioteca do "
                       "sistema e n\u00e3o pode ser alterada.\\r\\rCrie uma nova pasta dentro "
                       "desta biblioteca, mova os arquivos para ela e ent\u00e3o proteja",
                       false},
        // Only the lower-case spelling of the videos folder is read without its accent.
        RefusedRequest{"VideosWithACapitalV", "(P)C:\\Meus V\u00eddeos",
                       "N\u00e3o foi poss\u00edvel proteger\\r\\rC:\\\\Meus V\u00eddeos"
                       "\\r\\rA pasta n\u00e3o existe",
                       true}),
    [](const ::testing::TestParamInfo<RefusedRequest>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace cofrix
