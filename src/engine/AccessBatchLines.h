#pragma once
// The lines of the temporary batch file "dp.bat" that the unlock ladders run through cmd.
// Inside the batch, %1 is the target folder with its enclosing double quotes.
#include <string>
#include <vector>

namespace cofrix::engine {

struct BatchNames {
  std::wstring group;     // EveryoneGroup
  std::wstring groupAlt;  // EveryoneGroupAlt
  std::wstring domain;    // USERDOMAIN when the batch is written
  std::wstring user;      // USERNAME when the batch is written
};

enum class GrantBatch {
  Plain,                   // the two group grants
  WithOwnership,           // TAKEOWN first
  WithOwnershipAndNames,   // TAKEOWN, then Administradores, the domain and the user too
};

std::vector<std::wstring> GrantBatchLines(GrantBatch kind, const BatchNames& names);
std::vector<std::wstring> RevokeThenGrantBatchLines(const BatchNames& names);
std::vector<std::wstring> RevokeFirstBatchLines(const BatchNames& names);

// "echo s| cacls %1 /E /P " + the name in double quotes + ":f". A percent sign in the name
// is doubled so that cmd takes it literally instead of expanding a variable.
std::wstring QuotedGrantLine(const std::wstring& name);

}  // namespace cofrix::engine
