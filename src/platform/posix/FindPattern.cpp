#include "platform/posix/FindPattern.h"

#include <algorithm>

#include "platform/Text.h"

namespace cofrix::platform::posix {

FindPattern::FindPattern(std::wstring_view pattern) {
  std::wstring upper = ToUpper(pattern);
  for (size_t index = 0; index < upper.size(); ++index) {
    wchar_t c = upper[index];
    wchar_t next = index + 1 < upper.size() ? upper[index + 1] : L'\0';
    if (c == L'?') {
      tokens_.push_back({Kind::kOneOrNone, c});
    } else if (c == L'*') {
      tokens_.push_back({next == L'.' ? Kind::kRunToLastDot : Kind::kAnyRun, c});
    } else if (c == L'.' && (next == L'?' || next == L'*' || next == L'\0')) {
      tokens_.push_back({Kind::kDotOrEnd, c});
    } else {
      tokens_.push_back({Kind::kLiteral, c});
    }
  }
  matchesAll_ = tokens_.size() == 1 && tokens_[0].kind == Kind::kAnyRun;
  literal_ = std::all_of(tokens_.begin(), tokens_.end(),
                         [](const Token& token) { return token.kind == Kind::kLiteral; });
  needsNonAscii_ = std::any_of(tokens_.begin(), tokens_.end(), [](const Token& token) {
    return token.kind == Kind::kLiteral && token.character >= 0x80;
  });
  if (literal_) upper_ = std::move(upper);
}

bool FindPattern::MayMatchAscii(std::string_view name) const {
  if (matchesAll_) return true;
  if (needsNonAscii_) return false;
  if (!literal_) return true;
  return AsciiUpperEquals(name, upper_);
}

bool FindPattern::Matches(std::wstring_view name) const {
  if (matchesAll_) return true;
  std::wstring upper = ToUpper(name);
  if (literal_) return upper == upper_;
  const size_t length = upper.size();
  const size_t lastDot = upper.rfind(L'.');
  // later[j]: the tokens after the current one match the name from position j on. The
  // rows are kept between calls, since a listing matches every name of a folder.
  thread_local std::vector<char> later;
  thread_local std::vector<char> here;
  later.assign(length + 1, 0);
  here.assign(length + 1, 0);
  later[length] = 1;
  for (size_t token = tokens_.size(); token-- > 0;) {
    const Token& t = tokens_[token];
    for (size_t j = length + 1; j-- > 0;) {
      bool atEnd = j == length;
      bool ok = false;
      switch (t.kind) {
        case Kind::kLiteral:
          ok = !atEnd && upper[j] == t.character && later[j + 1];
          break;
        case Kind::kAnyRun:
          ok = later[j] || (!atEnd && here[j + 1]);
          break;
        case Kind::kRunToLastDot:
          ok = later[j] || (!atEnd && j != lastDot && here[j + 1]);
          break;
        case Kind::kOneOrNone:
          ok = (atEnd || upper[j] == L'.') ? later[j] : later[j + 1];
          break;
        case Kind::kDotOrEnd:
          ok = atEnd ? later[j] : (upper[j] == L'.' && later[j + 1]);
          break;
      }
      here[j] = ok;
    }
    later.swap(here);
  }
  return later[0];
}

}  // namespace cofrix::platform::posix
