// The real program updating itself from a server on loopback: from the main window's About
// label through the update check to the installer started and the program's exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/posix/ProgramRun.h"
#include "support/LoopbackServer.h"
#include "update/posix/TestKeys.h"

namespace cofrix {
namespace {

namespace fs = std::filesystem;

class ProgramUpdateTest : public test::ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    fs::create_directory(driveC() / "Temp");
    fs::create_directory(runtime());
    fs::permissions(runtime(), fs::perms::owner_all);
    // The opener stands for the shell: it runs the installer, then says what it opened.
    std::ofstream(opener()) << "sh \"$2\"\nprintf '%s' \"$2\" > \"$1\"\n";
    std::ofstream(keyFile(), std::ios::binary) << key.PublicPem();
    const std::wstring base = server.Url("");
    const std::string serverUrl(base.begin(), base.end());
    moreVariables = {"COFRIX_UPDATE_SERVER=" + serverUrl, "COFRIX_UPDATE_KEY=" + keyFile().string(),
                     "TEMP=C:\\Temp", "XDG_RUNTIME_DIR=" + runtime().string()};
    server.Serve("/update.php?prog=Cofrix",
                 test::Ok("!*!Nova versão!*!99.0.0!*!" + serverUrl + "/Cofrix-99.exe!*!"));
    StorePassword(L"segredo");
  }

  fs::path runtime() const { return temp_.path() / "runtime"; }
  fs::path keyFile() const { return temp_.path() / "update-key.pem"; }
  fs::path marker() const { return temp_.path() / "installed"; }
  // The installers downloaded, wherever in the work root or TEMP.
  std::vector<fs::path> Installers() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(temp_.path())) {
      if (entry.path().filename() == "Cofrix.exe") found.push_back(entry.path());
    }
    return found;
  }
  std::string InstallerScript() const { return "echo installed > '" + marker().string() + "'\n"; }

  test::TestKey key{"ED25519"};
  test::LoopbackServer server;
};

constexpr char kUpdateRoad[] = "type segredo\nenter\nclick Label2\nclick Label10\nyes\nok\n";

// TEMP is open to every local user: the installer goes into a folder of its own in the
// user's private runtime folder, so a file another user put at TEMP's Cofrix.exe is neither
// checked nor run.
TEST_F(ProgramUpdateTest, ASignedInstallerIsStartedFromAFolderOfItsOwnAndTheProgramEndsWithCode1) {
  server.Serve("/Cofrix-99.exe", test::Ok(InstallerScript()));
  server.Serve("/Cofrix-99.exe.sig", test::Ok(key.Sign(InstallerScript())));
  const fs::path planted = driveC() / "Temp" / "Cofrix.exe";
  std::ofstream(planted) << "echo planted > '" << marker().string() << "'\n";

  EXPECT_EQ(Run({}, kUpdateRoad), 1) << Transcript();
  const fs::path opened = Opened();
  EXPECT_EQ(opened.filename(), "Cofrix.exe");
  EXPECT_EQ(opened.parent_path().parent_path(), runtime());
  EXPECT_TRUE(opened.parent_path().filename().string().starts_with("Cofrix-"));
  EXPECT_EQ(fs::status(opened.parent_path()).permissions(), fs::perms::owner_all);
  std::ifstream ran(marker());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(ran), {}), "installed\n");
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 2u) << Transcript();
  EXPECT_TRUE(messages[0].starts_with("Voc\u00ea est\u00e1 utilizando a vers\u00e3o "));
  EXPECT_TRUE(messages[0].ends_with("Deseja atualizar para a vers\u00e3o 99.0.0 agora?"));
  EXPECT_EQ(messages[1], "O Cofrix ser\u00e1 fechado para que a atualiza\u00e7\u00e3o seja feita.");
}

TEST_F(ProgramUpdateTest, AnInstallerSignedWithAnotherKeyIsDeletedAndNeverStarted) {
  test::TestKey otherKey("ED25519");
  server.Serve("/Cofrix-99.exe", test::Ok(InstallerScript()));
  server.Serve("/Cofrix-99.exe.sig", test::Ok(otherKey.Sign(InstallerScript())));

  EXPECT_EQ(Run({}, std::string(kUpdateRoad) + "click Command1\n"), 0) << Transcript();
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 2u) << Transcript();
  EXPECT_TRUE(messages[1].starts_with(
      "N\u00e3o foi possivel fazer o download da atualiza\u00e7\u00e3o\\r\\rTente novamente"));
  EXPECT_TRUE(Installers().empty());
  EXPECT_TRUE(fs::is_empty(driveC() / "Temp"));
  EXPECT_TRUE(fs::is_empty(runtime()));
  EXPECT_FALSE(fs::exists(marker()));
}

}  // namespace
}  // namespace cofrix
