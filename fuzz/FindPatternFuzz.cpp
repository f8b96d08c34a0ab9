// The wildcard matcher of the Linux port's directory searches, against a plain backtracking
// reading of the same rules on short names, and with the properties every pattern has: a
// name without wildcards matches itself in any case, "*" and "*.*" match every name.
#include <fuzzer/FuzzedDataProvider.h>

#include "platform/posix/FindPattern.h"
#include "support/Fuzz.h"

namespace cofrix::fuzz {
namespace {

using platform::posix::FindPattern;

// Windows' rules as written: "*" takes any run (one before a dot stops short of the name's
// last dot), "?" takes one character or none at a dot or the end, a "." before a wildcard or
// at the end takes a dot or the end of the name; other characters match without case.
bool Reference(std::wstring_view pattern, std::wstring_view name, size_t lastDot) {
  if (pattern.empty()) return name.empty();
  const wchar_t c = pattern.front();
  const wchar_t next = pattern.size() > 1 ? pattern[1] : L'\0';
  const std::wstring_view restPattern = pattern.substr(1);
  // Positions count from the end, so that the last dot can be recognised in a suffix.
  const size_t position = lastDot;
  switch (c) {
    case L'*':
      for (size_t taken = 0; taken <= name.size(); ++taken) {
        if (next == L'.' && taken > 0 && name.size() - (taken - 1) == position) break;
        if (Reference(restPattern, name.substr(taken), lastDot)) return true;
      }
      return false;
    case L'?':
      if (name.empty() || name.front() == L'.') return Reference(restPattern, name, lastDot);
      return Reference(restPattern, name.substr(1), lastDot);
    case L'.':
      if (next == L'?' || next == L'*' || next == L'\0') {
        if (name.empty()) return Reference(restPattern, name, lastDot);
        return name.front() == L'.' && Reference(restPattern, name.substr(1), lastDot);
      }
      [[fallthrough]];
    default:
      return !name.empty() && name.front() == c && Reference(restPattern, name.substr(1), lastDot);
  }
}

bool ReferenceMatches(const std::wstring& pattern, const std::wstring& name) {
  const std::wstring upperName = platform::ToUpper(name);
  size_t dot = upperName.rfind(L'.');
  // The last dot as a distance from the end of the name (npos: none).
  size_t fromEnd = dot == std::wstring::npos ? std::wstring::npos : upperName.size() - dot;
  return Reference(platform::ToUpper(pattern), upperName, fromEnd);
}

}  // namespace
}  // namespace cofrix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix;
  using namespace cofrix::fuzz;
  FuzzedDataProvider input(data, size);
  const std::wstring pattern = Wide(input.ConsumeRandomLengthString(64));
  const std::wstring name = Wide(input.ConsumeRemainingBytesAsString());
  const FindPattern matcher(pattern);
  const bool matches = matcher.Matches(name);

  if (name.find_first_of(L"*?") == std::wstring::npos) {
    FUZZ_CHECK(FindPattern(name).Matches(name));
    // Letters whose lower case has another upper case (as U+0130) match only themselves.
    const std::wstring lower = platform::ToLower(name);
    if (platform::ToUpper(lower) == platform::ToUpper(name)) {
      FUZZ_CHECK(FindPattern(lower).Matches(platform::ToUpper(name)));
    }
  }
  FUZZ_CHECK(FindPattern(L"*").Matches(name));
  FUZZ_CHECK(FindPattern(L"*.*").Matches(name));
  if (pattern.size() <= 12 && name.size() <= 16) {
    FUZZ_CHECK(matches == ReferenceMatches(pattern, name));
  }
  return 0;
}
