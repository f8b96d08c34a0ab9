#pragma once
// The password prompt's decision on a confirmation: whose password counts (this
// installation's, or the one recorded in the folder's marker) and what the user is told.
#include <string>

#include "common/GlobalState.h"

namespace cofrix::password {

struct PasswordDecision {
  bool accepted = false;
  // The message for a rejection; empty when accepted.
  std::wstring message;
  // Accepted by this installation's password stored in the older form, which is then to
  // be stored again as a verifier.
  bool storeAgain = false;
};

// The folder counts as this installation's own when the marker's owner is ours (letter
// case aside), the marker lacks an owner or a password, or the marker's PC is this one.
bool IsOwnFolder(const common::GlobalState& state);

// Compares the typed text (lower-cased, untrimmed) with the stored password that applies.
PasswordDecision DecidePassword(const common::GlobalState& state, const std::wstring& typed);

}  // namespace cofrix::password
