#include "system/RootNames.h"

#include "platform/Text.h"

namespace cofrix::system {

std::wstring ReplaceIgnoringCase(const std::wstring& text, std::wstring_view name,
                                 std::wstring_view replacement) {
  // Case mapping keeps one character for one, so positions in the upper-cased copy hold.
  std::wstring upper = platform::ToUpper(text);
  std::wstring result;
  size_t start = 0;
  for (size_t found = upper.find(name); found != std::wstring::npos;
       found = upper.find(name, start)) {
    result.append(text, start, found - start).append(replacement);
    start = found + name.size();
  }
  return result.append(text, start);
}

}  // namespace cofrix::system
