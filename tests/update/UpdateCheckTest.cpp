#include "update/UpdateCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace cofrix::update {
namespace {

constexpr wchar_t kNewest[] = L"Você já está utilizando a versão mais recente do Cofrix";
constexpr wchar_t kCannotConnect[] = L"Não foi possível conectar ao servidor";

std::wstring Answer(const std::wstring& version) {
  return L"!*!Nova versão!*!" + version + L"!*!https://example.test/Cofrix-setup.exe!*!\r\n";
}

TEST(UpdateRequestUrl, EncodesTheBlanksOfTheTitle) {
  EXPECT_EQ(UpdateRequestUrl(L"https://update.example", L"Cofrix"),
            L"https://update.example/update.php?prog=Cofrix");
  EXPECT_EQ(UpdateRequestUrl(L"http://127.0.0.1:8080", L"Meu Cofre"),
            L"http://127.0.0.1:8080/update.php?prog=Meu%20Cofre");
}

struct AnswerCase {
  ProgramVersion local;
  std::wstring body;
  std::wstring expected;
};

TEST(ClassifyAnswer, OffersOnlyAHigherVersionAndRefusesAnswersWithoutSeparator) {
  const AnswerCase cases[] = {
      {{1, 5, 0}, Answer(L"1.6.0"), L"!*!Link" + Answer(L"1.6.0")},
      {{1, 5, 0}, Answer(L"1.5.0"), kNewest},
      {{1, 5, 0}, Answer(L"1.4.9"), kNewest},
      {{1, 1, 0}, Answer(L"1.0.10"), kNewest},
      {{0, 9, 9}, Answer(L"1.0.0"), L"!*!Link" + Answer(L"1.0.0")},
      {{1, 5, 0}, L"", kCannotConnect},
      {{1, 5, 0}, L"<html>404 Not Found</html>\r\n", kCannotConnect},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer case " << (&c - cases));
    EXPECT_EQ(ClassifyAnswer(c.body, c.local, L"Cofrix"), c.expected);
  }
}

TEST(ClassifyAnswer, AnOfferGivesTheQuestionAndTheInstallerAddress) {
  const std::wstring result = ClassifyAnswer(Answer(L"1.6.0"), {1, 5, 0}, L"Cofrix");
  ASSERT_TRUE(OffersUpdate(result));
  EXPECT_EQ(UpdateQuestion({1, 5, 0}, result),
            L"Você está utilizando a versão 1.5\r\n\r\nDeseja atualizar para a versão 1.6.0 agora?");
  EXPECT_EQ(UpdateQuestion({1, 5, 3}, result).substr(0, 35),
            L"Você está utilizando a versão 1.5.3");
  EXPECT_EQ(DownloadUrl(result), L"https://example.test/Cofrix-setup.exe");
}

TEST(ClassifyAnswer, ABodyNotStartingWithTheSeparatorIsNoOffer) {
  // Its first field becomes "Link" joined to the body's first field: the window shows it.
  const std::wstring result =
      ClassifyAnswer(L"texto!*!1.6.0!*!https://x/setup.exe!*!", {1, 5, 0}, L"Cofrix");
  EXPECT_FALSE(OffersUpdate(result));
  EXPECT_FALSE(OffersUpdate(kNewest));
  EXPECT_FALSE(OffersUpdate(kCannotConnect));
}

TEST(InstallerPath, DropsTheBlanksOfTheTitle) {
  EXPECT_EQ(InstallerPath(L"C:\\Temp", L"Cofrix"), L"C:\\Temp\\Cofrix.exe");
  EXPECT_EQ(InstallerPath(L"C:\\Temp", L"Meu Cofre Novo"), L"C:\\Temp\\MeuCofreNovo.exe");
}

}  // namespace
}  // namespace cofrix::update
