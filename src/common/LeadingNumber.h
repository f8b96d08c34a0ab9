#pragma once
// Numbers in stored settings are read the way a leading-number parser reads them: leading
// blanks skipped, reading stops at the first character that cannot continue the number,
// and text without a leading number counts as 0.
#include <string>
#include <string_view>

namespace cofrix::common {

double ParseLeadingNumber(std::wstring_view text);
// The shortest decimal text that reads back as the same number ("2", "2.5", "1e+20").
std::wstring FormatNumber(double value);

}  // namespace cofrix::common
