// The real program locking and unlocking folders for an ordinary user, whom a lock does
// stop.
#include <dirent.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/posix/ProgramRun.h"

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

}  // namespace
}  // namespace cofrix
