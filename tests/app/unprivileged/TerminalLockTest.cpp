// A protect and an unprotect as a person does them at a terminal: the prompt says which it
// is for, the bar ends with its "OK", and the folder is locked, then given back opened.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/posix/ProgramRun.h"

namespace cofrix {
namespace {

namespace fs = std::filesystem;

constexpr char kSuffix[] = ".{00021401-0000-0000-C000-000000000045}";

bool Listable(const fs::path& folder) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return false;
  closedir(listing);
  return true;
}

class TerminalLockTest : public test::ProgramRun {
 protected:
  void SetUp() override {
    if (geteuid() == 0) GTEST_SKIP() << "root is never denied; run as an ordinary user";
    ProgramRun::SetUp();
    StorePassword(L"segredo");
    fs::create_directory(driveC() / "Fotos");
    std::ofstream(driveC() / "Fotos" / "praia.jpg") << "foto";
  }

  // Types the password at the prompt of that title and waits for the finished bar.
  void Serve(const std::string& commandLine, const std::string& title) {
    auto session = StartInTerminal({commandLine});
    ASSERT_TRUE(session->Awaits("== " + title + " ==\r\nSenha: "));
    session->Type("segredo\r");
    ASSERT_TRUE(session->Awaits("== Progresso ==\r\n"));
    ASSERT_TRUE(session->Awaits("#] OK\r\n"));
    const std::optional<int> status = session->Ended();
    ASSERT_TRUE(status.has_value()) << session->Shown();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << session->Shown();
    EXPECT_EQ(session->Shown().find("[Cofrix]"), std::string::npos) << session->Shown();
  }
};

TEST_F(TerminalLockTest, ProtectAndUnprotectAtTheTerminal) {
  const fs::path locked = driveC() / (std::string("Fotos") + kSuffix);
  Serve("(P)C:\\Fotos", "Senha para proteger a pasta");
  ASSERT_TRUE(fs::exists(locked));
  EXPECT_FALSE(Listable(locked));

  Serve(std::string("(D)C:\\Fotos") + kSuffix, "Senha para desproteger a pasta");
  EXPECT_FALSE(fs::exists(locked));
  EXPECT_EQ(std::ifstream(driveC() / "Fotos" / "praia.jpg").get(), 'f');
  EXPECT_EQ(Opened(), (driveC() / "Fotos").string());
}

}  // namespace
}  // namespace cofrix
