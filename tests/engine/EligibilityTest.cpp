#include "engine/Eligibility.h"

#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace cofrix::engine {
namespace {

enum class Verdict { Allowed, Documents, CommonDocuments, Drive, SystemFolder };

struct Case {
  const wchar_t* folder;
  Verdict verdict;
};

class Eligibility : public testing::Test {
 protected:
  Verdict Check(const std::wstring& folder) {
    h.messages.shown.clear();
    const bool refused = CheckFolderEligibility(h.context, folder);
    EXPECT_EQ(h.messages.shown.size(), refused ? 1u : 0u);
    if (!refused) return Verdict::Allowed;
    const std::wstring& message = h.messages.shown.front();
    if (message.rfind(L"Não proteja a pasta 'Meus documentos'", 0) == 0) return Verdict::Documents;
    if (message.rfind(L"Não proteja esta pasta.", 0) == 0) return Verdict::CommonDocuments;
    if (message.rfind(L"Não proteja unidades de disco.", 0) == 0) return Verdict::Drive;
    return Verdict::SystemFolder;
  }

  test::EngineHarness h;
  test::FakeSystemInfo& system = h.system;
};

TEST_F(Eligibility, RulesInTheirOrder) {
  const Case cases[] = {
      // Inside the desktops and the documents everything is allowed first.
      {L"C:\\Users\\Ana\\Desktop\\arquivos de programas", Verdict::Allowed},
      {L"C:\\Users\\Public\\Desktop\\Fotos", Verdict::Allowed},
      {L"C:\\Users\\Ana\\Documents\\Fotos", Verdict::Allowed},
      {L"C:\\Users\\Ana\\Documents", Verdict::Documents},
      {L"c:\\users\\ana\\documents", Verdict::Documents},
      {L"C:\\Users\\Public\\Documents", Verdict::CommonDocuments},
      {L"D:", Verdict::Drive},
      // The desktop is not strictly inside itself.
      {L"C:\\Users\\Ana\\Desktop", Verdict::SystemFolder},
      {L"C:\\Users\\Public\\Pictures", Verdict::SystemFolder},
      {L"C:\\NVIDIA", Verdict::SystemFolder},
      {L"C:\\Users\\Public", Verdict::SystemFolder},
      {L"C:\\", Verdict::SystemFolder},
      {L"C:\\Documents and Settings", Verdict::SystemFolder},
      {L"C:\\Users", Verdict::SystemFolder},
      {L"C:\\Users\\Public\\Musicas", Verdict::SystemFolder},
      {L"C:\\usersdata", Verdict::SystemFolder},
      {L"C:\\Users\\Ana\\Projetos", Verdict::Allowed},
      {L"C:\\Users\\Ana", Verdict::SystemFolder},
      {L"D:\\Users\\Fotos", Verdict::Allowed},
      {L"D:\\windows.old\\Fotos", Verdict::SystemFolder},
      {L"C:\\Windows\\Temp\\x", Verdict::SystemFolder},
      {L"E:\\Arquivos de programas", Verdict::SystemFolder},
      {L"E:\\Arquivos de programas\\Jogo", Verdict::Allowed},
      {L"E:\\Meus arquivos de programas", Verdict::Allowed},
      {L"D:\\a", Verdict::Allowed},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(Check(testCase.folder), testCase.verdict) << testCase.folder;
  }
}

TEST_F(Eligibility, SystemFolderMessageShowsThePathInLowerCase) {
  ASSERT_EQ(Check(L"C:\\Windows\\Fontes"), Verdict::SystemFolder);
  EXPECT_EQ(h.messages.shown.front(),
            L"Não proteja a pasta c:\\windows\\fontes\r\rÉ uma pasta utilizada pelo sistema."
            L"\r\rCrie uma nova pasta, mova os seus arquivos que quer proteger para ela, e "
            L"então proteja.");
}

TEST_F(Eligibility, MissingFoldersAndVariablesDecideNothing) {
  system.folders.clear();
  system.environment.clear();
  EXPECT_EQ(Check(L"C:\\Users\\Ana\\Desktop\\Fotos"), Verdict::Allowed);
  EXPECT_EQ(Check(L"C:\\Users\\Public\\Fotos"), Verdict::Allowed);  // empty profile is in every path
  EXPECT_EQ(Check(L"F:\\Windir\\x"), Verdict::Allowed);
}

}  // namespace
}  // namespace cofrix::engine
