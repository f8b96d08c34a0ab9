#include "password/PasswordDecision.h"

#include "password/PasswordVerifier.h"
#include "platform/Text.h"

namespace cofrix::password {
namespace {

const wchar_t kWrongPassword[] = L"Senha incorreta!";
const wchar_t kForeignFolder[] =
    L"A pasta foi protegida por outro usuário do Cofrix.\r\rDigite a senha que foi utilizada "
    L"na proteção, ou conecte a unidade ao PC de origem para desproteger.";

}  // namespace

bool IsOwnFolder(const common::GlobalState& state) {
  return platform::ToLower(state.OwnerName) == platform::ToLower(state.MarkerOwner) ||
         state.MarkerOwner.empty() || state.MarkerPassword.empty() ||
         state.MachineId == state.MarkerMachineId;
}

PasswordDecision DecidePassword(const common::GlobalState& state, const std::wstring& typed) {
  if (IsOwnFolder(state)) {
    if (VerifyPassword(typed, state.AccessPassword)) return {true, L""};
    return {false, kWrongPassword};
  }
  if (VerifyPassword(typed, state.MarkerPassword)) return {true, L""};
  return {false, VerifyPassword(typed, state.AccessPassword) ? kForeignFolder : kWrongPassword};
}

}  // namespace cofrix::password
