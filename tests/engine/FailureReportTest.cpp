#include "engine/FailureReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Text.h"
#include "support/EngineHarness.h"
#include "support/HostPaths.h"
#include "support/TempFolder.h"
#include "support/WindowsPath.h"

namespace cofrix::engine {
namespace {

namespace fs = std::filesystem;

class FailureReport : public testing::Test {
 protected:
  void SetUp() override { system.folders[0x10] = test::WindowsPathOf(tmp.path()); }

  // The report's lines, as they are in the file: ANSI, each ended by CR LF.
  std::vector<std::string> Write(const std::wstring& target) {
    WriteFailureReport(h.context, target);
    std::ifstream stream(tmp.path() / test::HostName(L"RelatLog.txt"), std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    std::vector<std::string> lines;
    std::string content = bytes.str();
    size_t start = 0;
    for (size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(content.substr(start, end - start));
    }
    EXPECT_EQ(start, content.size()) << "the last line is not ended by CR LF";
    return lines;
  }

  std::string Ansi(const std::wstring& text) { return platform::WideToAnsi(text); }

  test::TempFolder tmp;
  test::EngineHarness h;
  test::FakeSystemInfo& system = h.system;
  const std::wstring folder = L"C:\\Dados\\Fotos.{00021401-0000-0000-C000-000000000045}";
};

TEST_F(FailureReport, EightLinesFromVersionSixOn) {
  h.registry.WriteDWORD(L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                        L"EnableLUA", 1);
  h.registry.WriteString(L"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", L"ProductName",
                         L"Windows 7 Professional");
  EXPECT_EQ(Write(folder),
            (std::vector<std::string>{
                "N\xE3o foi pross\xEDvel desproteger a pasta",
                std::string(47, '='),
                Ansi(L"Pasta: " + folder),
                "TipoUnidade: 3",
                "PC: ESCRITORIO -  Usu\xE1rio: Ana L\xFA" "cia",
                "Windows Vers\xE3o: Windows 7 Professional - 6.1.7601",
                "Administrador: Sim",
                "UAC: 1",
            }));
}

// The user's programs set USERNAME and USERDOMAIN as they like; the account is the token's.
TEST_F(FailureReport, TheAccountComesFromTheProcessNotFromTheEnvironment) {
  system.environment[L"USERNAME"] = L"Intrusa";
  system.environment[L"USERDOMAIN"] = L"OUTRO";
  system.account = {L"DOMINIO", L"Bruno"};
  EXPECT_EQ(Write(folder)[4], "PC: DOMINIO -  Usu\xE1rio: Bruno");
}

TEST_F(FailureReport, SevenLinesBeforeVersionSixAndOverwritesTheLastReport) {
  Write(folder);
  system.version = {5, 1, 2600, 2, L"Service Pack 3"};
  system.admin = false;
  auto lines = Write(L"\\\\servidor\\dados\\Fotos");
  ASSERT_EQ(lines.size(), 7u);
  // Without a product name the line goes straight on to the version.
  EXPECT_EQ(lines[5], "Windows Vers\xE3o:  - 5.1.2600");
  EXPECT_EQ(lines[2], "Pasta: \\\\servidor\\dados\\Fotos");
  EXPECT_EQ(lines[3], "TipoUnidade: 1");
  EXPECT_EQ(lines[6], "Administrador: N\xE3o");
}

TEST_F(FailureReport, UacIsMinusOneWhenTheSettingIsMissing) {
  const auto lines = Write(folder);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[7], "UAC: -1");
}

}  // namespace
}  // namespace cofrix::engine
