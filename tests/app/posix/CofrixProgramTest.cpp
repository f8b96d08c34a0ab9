#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/posix/ProgramRun.h"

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
  EXPECT_NE(Transcript().find("\"event\":\"close\",\"time_ms\":3,\"form\":\"FrmProgress\""),
            std::string::npos);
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
  std::string transcript = Transcript();
  size_t prompt = transcript.find("\"form\":\"FrmSenha\"");
  size_t main = transcript.find("\"event\":\"show\",\"time_ms\":0,\"form\":\"Form1\"");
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
