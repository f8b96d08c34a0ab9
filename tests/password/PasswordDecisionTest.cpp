#include "password/PasswordDecision.h"

#include <gtest/gtest.h>

#include "password/PasswordVerifier.h"

namespace cofrix::password {
namespace {

// Verifiers are costly to make: few iterations here, the count is part of their text.
std::wstring Verifier(const std::wstring& password) {
  const uint8_t salt[16] = {1, 2, 3};
  return MakePasswordVerifier(password, salt, 1000).value();
}

const std::wstring kForeign =
    L"A pasta foi protegida por outro usuário do Cofrix.\r\rDigite a senha que foi utilizada "
    L"na proteção, ou conecte a unidade ao PC de origem para desproteger.";

struct Marker {
  std::wstring owner, password, machine;
};

struct Case {
  const char* what;
  Marker marker;
  std::wstring typed;
  bool accepted;
  std::wstring message;
};

TEST(PasswordDecision, WhosePasswordCountsAndWhatIsSaid) {
  const std::wstring local = Verifier(L"casa azul");
  const std::wstring theirs = Verifier(L"segredo");
  const Case cases[] = {
      {"start-up, no marker", {}, L"casa azul", true, L""},
      {"other letter case", {}, L"CASA Azul", true, L""},
      {"blanks make it differ", {}, L" casa azul", false, L"Senha incorreta!"},
      {"empty confirmation", {}, L"", false, L"Senha incorreta!"},
      {"own owner in other case", {L"ana", theirs, L"999"}, L"casa azul", true, L""},
      {"same machine, other owner", {L"Rui", theirs, L"1234"}, L"casa azul", true, L""},
      {"marker without owner", {L"", theirs, L"999"}, L"casa azul", true, L""},
      {"marker without password", {L"Rui", L"", L"999"}, L"casa azul", true, L""},
      {"foreign: its password", {L"Rui", theirs, L"999"}, L"SEGREDO", true, L""},
      {"foreign: our password", {L"Rui", theirs, L"999"}, L"casa azul", false, kForeign},
      {"foreign: neither", {L"Rui", theirs, L"999"}, L"outra", false, L"Senha incorreta!"},
      {"own folder: its old password", {L"Ana", theirs, L"999"}, L"segredo", false,
       L"Senha incorreta!"},
      // A marker written before verifiers holds the password itself.
      {"foreign, older form: its password", {L"Rui", L"Segredo", L"999"}, L"sEGREDO", true, L""},
      {"foreign, older form: our password", {L"Rui", L"Segredo", L"999"}, L"casa azul", false,
       kForeign},
      {"foreign, older form: neither", {L"Rui", L"Segredo", L"999"}, L"segred", false,
       L"Senha incorreta!"},
      // A damaged verifier is no password that its own text would open.
      {"foreign, damaged verifier", {L"Rui", L"pbkdf2-sha256$x", L"999"}, L"pbkdf2-sha256$x",
       false, L"Senha incorreta!"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    common::GlobalState state;
    state.OwnerName = L"Ana";
    state.MachineId = L"1234";
    state.AccessPassword = local;
    state.MarkerOwner = testCase.marker.owner;
    state.MarkerPassword = testCase.marker.password;
    state.MarkerMachineId = testCase.marker.machine;
    const auto decision = DecidePassword(state, testCase.typed);
    EXPECT_EQ(decision.accepted, testCase.accepted);
    EXPECT_EQ(decision.message, testCase.message);
    EXPECT_FALSE(decision.storeAgain);
  }
}

// The settings written before verifiers hold the password itself; it is compared as it was
// then, and a match asks for it to be stored again as a verifier.
TEST(PasswordDecision, AnAccessPasswordOfTheOlderFormOpensAndIsToBeStoredAgain) {
  common::GlobalState state;
  state.OwnerName = L"Ana";
  state.MachineId = L"1234";
  state.AccessPassword = L"Casa Azul";
  const auto accepted = DecidePassword(state, L"casa AZUL");
  EXPECT_TRUE(accepted.accepted);
  EXPECT_TRUE(accepted.storeAgain);
  const auto refused = DecidePassword(state, L"casa azul ");
  EXPECT_FALSE(refused.accepted);
  EXPECT_FALSE(refused.storeAgain);
  EXPECT_EQ(refused.message, L"Senha incorreta!");
  state.AccessPassword.clear();
  EXPECT_FALSE(DecidePassword(state, L"").accepted);
}

}  // namespace
}  // namespace cofrix::password
