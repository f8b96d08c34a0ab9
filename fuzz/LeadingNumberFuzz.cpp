// Numbers read from stored settings and from the update server's answer: the leading
// number of any text is the one the C library reads from it, its shortest text reads back
// as the same number, and the icon setting always gives one of the four icons.
#include <cmath>
#include <cwchar>

#include "app/Startup.h"
#include "common/LeadingNumber.h"
#include "support/Fuzz.h"

namespace cofrix::fuzz {
namespace {

// Characters on which wcstod and the leading-number reader agree by definition: no
// hexadecimal, infinity or NaN spellings, and only the blanks both skip.
bool OnlyDecimalCharacters(const std::wstring& text) {
  return text.find_first_not_of(L"0123456789+-.eE \t\r\nab,") == std::wstring::npos;
}

}  // namespace
}  // namespace cofrix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix;
  using namespace cofrix::fuzz;
  const std::wstring text = Wide(std::string_view(reinterpret_cast<const char*>(data), size));
  const double value = common::ParseLeadingNumber(text);
  FUZZ_CHECK(value == value);  // never NaN
  if (OnlyDecimalCharacters(text)) {
    FUZZ_CHECK(value == std::wcstod(text.c_str(), nullptr));
  }
  if (std::isfinite(value)) {
    FUZZ_CHECK(common::ParseLeadingNumber(common::FormatNumber(value)) == value);
  }
  const int16_t icon = app::IconIndexFromSetting(text);
  FUZZ_CHECK(icon >= 1 && icon <= 4);
  return 0;
}
