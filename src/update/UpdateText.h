#pragma once
// The text helpers of the update check: fields of the server's answer, blanks in the
// request, and the version rule.
#include <string>
#include <string_view>

namespace cofrix::update {

// Field n (from 1) of text split at delimiter. The text is read as if it began and ended
// with the delimiter, so the field just past the last one is empty.
std::wstring DelimitedField(std::wstring_view text, std::wstring_view delimiter, int n);

// Every occurrence of searched replaced, the search starting again from the beginning
// after each replacement. A replacement that holds searched is refused (the text comes
// back unchanged), since it would never end.
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view searched,
                        std::wstring_view replacement);

// Whether vRemota is higher than vLocal, both read as major.minor.revision and weighed
// 100, 10 and 1, so 1.0.10 and 1.1.0 count as the same version.
bool MaiorVersion(std::wstring_view vLocal, std::wstring_view vRemota);

}  // namespace cofrix::update
