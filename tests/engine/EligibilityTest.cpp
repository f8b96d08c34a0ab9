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

// A folder is judged by its normal full form, however it is spelled: the system opens the
// same folder for every spelling of a row.
TEST_F(Eligibility, EverySpellingFallsUnderTheRulesOfItsNormalForm) {
  const Case cases[] = {
      {L"C:\\Users\\Ana\\..\\..\\Windows\\x", Verdict::SystemFolder},
      {L"C:\\.\\Windows\\x", Verdict::SystemFolder},
      {L"C:\\Windows\\.\\x", Verdict::SystemFolder},
      {L"C:\\\\Windows\\x", Verdict::SystemFolder},
      {L"C:/Windows/x", Verdict::SystemFolder},
      {L"C:\\Users\\Ana\\Desktop\\..\\..\\Bia\\Fotos", Verdict::SystemFolder},
      {L"C:\\Users\\Ana\\Desktop\\Fotos\\..", Verdict::SystemFolder},
      {L"C:\\Users\\Ana\\Desktop\\..", Verdict::SystemFolder},
      {L"C:\\Users\\Ana\\Documents.", Verdict::Documents},
      {L"C:\\Users\\Ana\\Documents . .", Verdict::Documents},
      {L"C:\\Users\\Ana\\Documents\\.", Verdict::Documents},
      {L"C:\\Users\\Ana\\Documents\\\\", Verdict::Documents},
      {L"C:/Users/Public/Documents/", Verdict::CommonDocuments},
      {L"D:\\Fotos\\..", Verdict::SystemFolder},
      // What lies inside stays allowed in any spelling.
      {L"C:\\Users\\Ana\\Desktop\\..\\Desktop\\Fotos", Verdict::Allowed},
      {L"C:/Users/Ana/Documents//Fotos.", Verdict::Allowed},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(Check(testCase.folder), testCase.verdict) << testCase.folder;
  }
}

// Each row is decided by one rule alone: without that rule (or that part of it) the row's
// verdict would change. The machine is laid out for it: the desktops and the documents lie
// under C:\Users away from the profile, so that nothing but their own allowance lets in
// what is inside them; Windows lives in C:\WINNT, which no other rule names; the shared
// folder is on drive H.
TEST_F(Eligibility, EachRuleDecidesARowAlone) {
  system.folders = {
      {0x10, L"C:\\Users\\Mesa de Ana"},
      {0x19, L"C:\\Users\\Public\\Desktop"},
      {0x05, L"C:\\Users\\Documentos de Ana"},
      {0x2E, L"C:\\Users\\Public\\Documents"},
  };
  system.environment[L"Windir"] = L"C:\\WINNT";
  system.environment[L"Public"] = L"H:\\Publico";
  const std::wstring profile = L"C:\\Users\\Ana";
  struct Row {
    const char* rule;
    const wchar_t* folder;
    Verdict verdict;
    std::wstring profile;
  };
  const Row rows[] = {
      {"inside the user's desktop", L"C:\\Users\\Mesa de Ana\\Fotos", Verdict::Allowed, profile},
      {"inside the all-users desktop", L"C:\\Users\\Public\\Desktop\\Fotos", Verdict::Allowed,
       profile},
      {"inside the documents", L"C:\\Users\\Documentos de Ana\\Fotos", Verdict::Allowed, profile},
      {"the documents themselves", L"C:\\Users\\Documentos de Ana", Verdict::Documents, profile},
      {"the all-users documents", L"C:\\Users\\Public\\Documents", Verdict::CommonDocuments,
       profile},
      {"a whole drive", L"D:", Verdict::Drive, profile},
      {"c:\\nvidia", L"C:\\NVIDIA", Verdict::SystemFolder, profile},
      {"the shared folder, in any case", L"h:\\PUBLICO", Verdict::SystemFolder, profile},
      {"three characters", L"Z:\\", Verdict::SystemFolder, profile},
      // Without a profile nothing is refused for lying outside it.
      {"c:\\users itself", L"C:\\Users", Verdict::SystemFolder, L""},
      {"c:\\documents and settings itself", L"C:\\Documents and Settings", Verdict::SystemFolder,
       L""},
      {"below c:\\users", L"C:\\usersdata", Verdict::SystemFolder, profile},
      {"below c:\\documents and settings", L"C:\\Documents and Settings\\Outro",
       Verdict::SystemFolder, profile},
      {"below c:\\users but inside the profile", L"C:\\Users\\Ana\\Projetos", Verdict::Allowed,
       profile},
      {":\\windows anywhere", L"D:\\windows.old\\Fotos", Verdict::SystemFolder, profile},
      {"below Windir", L"C:\\WINNT\\Fontes", Verdict::SystemFolder, profile},
      {"program files at a drive's root", L"E:\\Arquivos de programas", Verdict::SystemFolder,
       profile},
      {"program files elsewhere", L"E:\\Meus arquivos de programas", Verdict::Allowed, profile},
      {"the profile itself", L"C:\\Users\\Ana", Verdict::SystemFolder, profile},
      {"nothing against it", L"D:\\Fotos", Verdict::Allowed, profile},
  };
  for (const auto& row : rows) {
    system.environment[L"USERPROFILE"] = row.profile;
    EXPECT_EQ(Check(row.folder), row.verdict) << row.rule;
  }
}

// Every special folder of the system list is refused in itself. The all-users documents
// are left out: their own message answers for them first.
TEST_F(Eligibility, EachSystemSpecialFolderIsRefused) {
  const int systemFolders[] = {0x10, 0x19, 0x2F, 0x23, 0x2D, 0x1F, 0x36, 0x2B, 0x16, 0x17,
                               0x18, 0x26, 0x25, 0x30, 0x1A, 0x15, 0x0B, 0x02, 0x24};
  const std::wstring folder = L"G:\\Pasta do sistema";
  ASSERT_EQ(Check(folder), Verdict::Allowed);
  const auto layout = system.folders;
  for (int csidl : systemFolders) {
    system.folders = layout;
    system.folders[csidl] = folder;
    EXPECT_EQ(Check(folder), Verdict::SystemFolder) << std::hex << csidl;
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
