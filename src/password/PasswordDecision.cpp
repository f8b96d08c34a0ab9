#include "password/PasswordDecision.h"

#include "password/PasswordTexts.h"
#include "password/PasswordVerifier.h"
#include "platform/Text.h"

namespace cofrix::password {

bool IsOwnFolder(const common::GlobalState& state) {
  return platform::ToLower(state.OwnerName) == platform::ToLower(state.MarkerOwner) ||
         state.MarkerOwner.empty() || state.MarkerPassword.empty() ||
         state.MachineId == state.MarkerMachineId;
}

PasswordDecision DecidePassword(const common::GlobalState& state, const std::wstring& typed) {
  if (IsOwnFolder(state)) {
    if (MatchesStoredPassword(typed, state.AccessPassword)) {
      return {true, L"", IsOlderStoredForm(state.AccessPassword)};
    }
    return {false, texts::kWrongPassword};
  }
  if (MatchesStoredPassword(typed, state.MarkerPassword)) return {true, L""};
  return {false, MatchesStoredPassword(typed, state.AccessPassword) ? texts::kForeignFolder
                                                                     : texts::kWrongPassword};
}

}  // namespace cofrix::password
