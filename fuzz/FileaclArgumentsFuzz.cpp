// The access-list tool's arguments, as any caller could pass them: every command line is
// either a request or a refusal with its reason, and a request written back in the tool's
// own form reads as the same request.
#include "fileacl/Request.h"
#include "support/Fuzz.h"

namespace cofrix::fuzz {
namespace {

using fileacl::AclAction;
using fileacl::AclRequest;

std::wstring RightsLetters(uint32_t rights) {
  std::wstring letters;
  const std::pair<uint32_t, wchar_t> kLetters[] = {
      {fileacl::rights::kRead, L'R'},          {fileacl::rights::kExecute, L'X'},
      {fileacl::rights::kWrite, L'W'},         {fileacl::rights::kDelete, L'D'},
      {fileacl::rights::kTakeOwnership, L'O'}, {fileacl::rights::kChangePermissions, L'P'},
      {fileacl::rights::kChangeAttributes, L'U'}};
  for (const auto& [bit, letter] : kLetters) {
    if (rights & bit) letters.push_back(letter);
  }
  return letters;
}

std::vector<std::wstring> Written(const AclRequest& request) {
  std::vector<std::wstring> arguments{request.folder};
  switch (request.action) {
    case AclAction::Set: arguments.push_back(L"/S"); break;
    case AclAction::Deny: arguments.push_back(L"/D"); break;
    case AclAction::Remove: arguments.push_back(L"/R"); break;
  }
  arguments.push_back(request.action == AclAction::Remove
                          ? request.trustee
                          : request.trustee + L":" + RightsLetters(request.rights));
  if (request.noPropagate) arguments.push_back(L"/NOPROPAGATE");
  if (request.force) arguments.push_back(L"/FORCE");
  return arguments;
}

bool Same(const AclRequest& a, const AclRequest& b) {
  return a.folder == b.folder && a.action == b.action && a.trustee == b.trustee &&
         a.rights == b.rights && a.noPropagate == b.noPropagate && a.force == b.force;
}

}  // namespace
}  // namespace cofrix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix;
  using namespace cofrix::fuzz;
  std::vector<std::wstring> arguments;
  for (auto part : PartsOf({reinterpret_cast<const char*>(data), size})) {
    arguments.push_back(Wide(part));
  }
  const fileacl::ParsedRequest parsed = fileacl::ParseArguments(arguments);
  FUZZ_CHECK(parsed.request.has_value() == parsed.error.empty());
  if (!parsed.request) return 0;
  const AclRequest& request = *parsed.request;
  FUZZ_CHECK(!request.folder.empty());
  FUZZ_CHECK(!request.trustee.empty() && request.trustee.front() != L'/');
  FUZZ_CHECK((request.action == AclAction::Remove) == (request.rights == 0));
  FUZZ_CHECK((request.rights & ~fileacl::rights::kFull) == 0);
  // Only one pair of quotes comes off: a folder still quoted would lose its next pair.
  if (request.folder.size() >= 2 && request.folder.front() == L'"' &&
      request.folder.back() == L'"') {
    return 0;
  }
  const fileacl::ParsedRequest again = fileacl::ParseArguments(Written(request));
  FUZZ_CHECK(again.request.has_value());
  FUZZ_CHECK(Same(*again.request, request));
  return 0;
}
