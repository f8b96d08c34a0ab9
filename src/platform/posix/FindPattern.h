#pragma once
// The name part of a FindFirstFile pattern, matched as Windows matches it: without regard
// to case, and with the rewriting Windows applies before the search, so that "*.*" and a
// trailing ".*" also match names without a dot, and "?" may match nothing before a dot or
// at the end of the name.
#include <string>
#include <string_view>
#include <vector>

namespace cofrix::platform::posix {

class FindPattern {
 public:
  explicit FindPattern(std::wstring_view pattern);
  bool Matches(std::wstring_view name) const;
  // A quick answer for a name of ASCII characters only (whose upper-case form is ASCII too),
  // made without converting it: false when it surely does not match; true when Matches is
  // to decide.
  bool MayMatchAscii(std::string_view name) const;

 private:
  enum class Kind {
    kLiteral,
    kAnyRun,        // "*": any run of characters
    kRunToLastDot,  // "*" before ".": any run that stops short of the name's last dot
    kOneOrNone,     // "?": one character, or none at a dot or at the end
    kDotOrEnd,      // "." before a wildcard or at the end: a dot, or the end of the name
  };
  struct Token {
    Kind kind;
    wchar_t character;  // upper case, for kLiteral
  };
  std::vector<Token> tokens_;
  // The common shapes, which need none of the matching table: "*" takes every name, and a
  // pattern of literals only the name it spells.
  bool matchesAll_ = false;
  bool literal_ = false;
  // A literal outside ASCII, which no ASCII name can meet.
  bool needsNonAscii_ = false;
  std::wstring upper_;
};

}  // namespace cofrix::platform::posix
