// The real program locking and unlocking folders for an ordinary user, whom a lock does
// stop.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/posix/ProgramRun.h"
#include "password/PasswordVerifier.h"
#include "platform/Text.h"
#include "support/HostPaths.h"

namespace cofrix {
namespace {

namespace fs = std::filesystem;

constexpr char kSuffix[] = ".{00021401-0000-0000-C000-000000000045}";
constexpr char kPassword[] = "type segredo\nenter\n";

bool Listable(const fs::path& folder) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return false;
  closedir(listing);
  return true;
}

class ProgramLockTest : public test::ProgramRun {
 protected:
  void SetUp() override {
    if (geteuid() == 0) GTEST_SKIP() << "root is never denied; run as an ordinary user";
    ProgramRun::SetUp();
    StorePassword(L"segredo");
    fs::create_directory(plain());
    std::ofstream(plain() / "praia.jpg") << "foto";
  }

  fs::path plain() const { return driveC() / "Fotos"; }
  fs::path locked() const { return driveC() / (std::string("Fotos") + kSuffix); }

  void Protect() {
    ASSERT_EQ(Run({"(P)C:\\Fotos"}, kPassword), 0);
    ASSERT_EQ(Messages(), std::vector<std::string>{}) << Transcript();
    ASSERT_TRUE(fs::exists(locked()));
    ASSERT_FALSE(fs::exists(plain()));
  }

  void ExpectUnprotected() {
    EXPECT_FALSE(fs::exists(locked()));
    EXPECT_TRUE(Listable(plain()));
    EXPECT_EQ(std::ifstream(plain() / "praia.jpg").get(), 'f');
    EXPECT_FALSE(fs::exists(plain() / "desktop.ini"));
    // Explorer is started on the folder's final name.
    if (fs::exists(plain())) {
      EXPECT_EQ(Opened(), plain().string());
    }
  }
};

TEST_F(ProgramLockTest, ProtectLocksTheFolderAndUnprotectGivesItBackOpened) {
  Protect();
  EXPECT_FALSE(Listable(locked()));
  EXPECT_NE(Transcript().find("\"form\":\"FrmProgress\""), std::string::npos);

  EXPECT_EQ(Run({std::string("(D)C:\\Fotos") + kSuffix}, kPassword), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{}) << Transcript();
  ExpectUnprotected();
}

TEST_F(ProgramLockTest, ProtectVerbOnALockedFolderOffersToUnlockIt) {
  Protect();
  const std::string question =
      "Voc\u00ea n\u00e3o tem acesso a esta pasta\\r\\rDeseja tentar liberar o acesso a "
      "esta pasta?";

  // No: nothing else happens and no password is asked.
  EXPECT_EQ(Run({std::string("(P)C:\\Fotos") + kSuffix}, "no\n"), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{question}) << Transcript();
  EXPECT_EQ(Transcript().find("FrmSenha"), std::string::npos);
  EXPECT_FALSE(Listable(locked()));

  EXPECT_EQ(Run({std::string("(P)C:\\Fotos") + kSuffix}, std::string("yes\n") + kPassword), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{question}) << Transcript();
  ExpectUnprotected();
}

TEST_F(ProgramLockTest, UnprotectIntoATakenNameUsesTheFirstFreeNumberedName) {
  Protect();
  fs::create_directory(plain());
  EXPECT_EQ(Run({std::string("(D)C:\\Fotos") + kSuffix}, kPassword), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "J\u00e1 existe uma pasta normal com este nome\\r\\rA pasta foi "
                            "desprotegida com o nome \\r\\rFotos (1)"})
      << Transcript();
  EXPECT_TRUE(fs::is_empty(plain()));
  EXPECT_EQ(std::ifstream(driveC() / "Fotos (1)" / "praia.jpg").get(), 'f');
  EXPECT_EQ(Opened(), (driveC() / "Fotos (1)").string());
}

// The roads by which the shell asks for a locked folder to be opened or unprotected: each
// asks the password and gives the folder back under its plain name, opened.
struct UnlockRoad {
  const char* name;
  std::string commandLine;
};

class ProgramUnlockRoadTest : public ProgramLockTest,
                              public ::testing::WithParamInterface<UnlockRoad> {};

TEST_P(ProgramUnlockRoadTest, AsksThePasswordAndOpensThePlainFolder) {
  Protect();
  EXPECT_EQ(Run({GetParam().commandLine}, kPassword), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{}) << Transcript();
  EXPECT_NE(Transcript().find("\"form\":\"FrmSenha\""), std::string::npos);
  ExpectUnprotected();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ProgramUnlockRoadTest,
    ::testing::Values(
        // The open verb with a quoted path: the quotes make it no listable path, so the
        // line goes on without the verb and the quoted form unprotects.
        UnlockRoad{"OpenVerbQuoted", std::string("(A)\"C:\\Fotos") + kSuffix + "\""},
        UnlockRoad{"QuotedPath", std::string("\"C:\\Fotos") + kSuffix + "\""},
        UnlockRoad{"TrailingBackslash", std::string("(D)C:\\Fotos") + kSuffix + "\\"}),
    [](const ::testing::TestParamInfo<UnlockRoad>& testInfo) { return testInfo.param.name; });

TEST_F(ProgramLockTest, OpenVerbWithABarePathOfALockedFolderProtectsItAgain) {
  Protect();
  EXPECT_EQ(Run({std::string("(A)C:\\Fotos") + kSuffix}, kPassword), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{}) << Transcript();
  EXPECT_NE(Transcript().find("\"form\":\"FrmProgress\""), std::string::npos);
  EXPECT_FALSE(Listable(locked()));

  // Locking it once more has kept its entries where an unprotect finds them.
  EXPECT_EQ(Run({std::string("(D)C:\\Fotos") + kSuffix}, kPassword), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{}) << Transcript();
  ExpectUnprotected();
}

TEST_F(ProgramLockTest, AMissingVideosFolderNameIsReadAsTheOneWithoutTheAccent) {
  const fs::path videos = driveC() / "Meus videos";
  fs::create_directory(videos);
  std::ofstream(videos / "ferias.mp4") << "filme";
  EXPECT_EQ(Run({"(P)C:\\Meus v\u00eddeos"}, kPassword), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{}) << Transcript();
  EXPECT_FALSE(fs::exists(videos));
  EXPECT_FALSE(Listable(driveC() / (std::string("Meus videos") + kSuffix)));
  EXPECT_FALSE(fs::exists(driveC() / test::HostName(L"Meus v\u00eddeos")));
}

// A marker's value as the marker writer scrambles it: reversed, a filler before and after
// every character.
std::string Scrambled(const std::string& text) {
  std::string scrambled = "q";
  for (auto it = text.rbegin(); it != text.rend(); ++it) (scrambled += *it) += 'q';
  return scrambled;
}

TEST_F(ProgramLockTest, AFolderLockedByAnotherOwnerOnAnotherPcOpensWithItsOwnPassword) {
  Protect();
  // The folder comes from another PC: its marker names another owner, machine and password.
  auto verifier = password::MakePasswordVerifier(L"viagem");
  ASSERT_TRUE(verifier);
  const std::string marker =
      "[.ShellClassInfo]\r\n"
      "CLSID={00021401-0000-0000-C000-000000000045}\r\n"
      "IconResource=C:\\Arquivos de programas\\Cofrix\\icon2.ico,0\r\n"
      "[setup]\r\n"
      "IconResource=" + Scrambled("Helena") + "\r\n"
      "CLSID=" + Scrambled(platform::WideToAnsi(*verifier)) + "\r\n"
      "Icon=" + Scrambled("-1098765432") + "\r\n";
  // The marker stays open by its name in the locked folder, as a Windows deny entry leaves it.
  std::ofstream(locked() / "desktop.ini", std::ios::binary | std::ios::trunc) << marker;
  ASSERT_FALSE(Listable(locked()));

  // This installation's own password earns the explanation; the marker's opens it.
  EXPECT_EQ(Run({std::string("(D)C:\\Fotos") + kSuffix},
                std::string(kPassword) + "ok\ntype Viagem\nenter\n"),
            0);
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "A pasta foi protegida por outro usu\u00e1rio do Cofrix.\\r\\rDigite a "
                            "senha que foi utilizada na prote\u00e7\u00e3o, ou conecte a unidade "
                            "ao PC de origem para desproteger."})
      << Transcript();
  ExpectUnprotected();
}

}  // namespace
}  // namespace cofrix
