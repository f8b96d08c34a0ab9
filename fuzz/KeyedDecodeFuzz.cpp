// The settings cipher, whose input is whatever the registry holds: decoding keeps the
// length, and both directions undo each other over the code page's characters (code 0 and
// code 255 excepted, which share a value under the wrap of 255).
#include <fuzzer/FuzzedDataProvider.h>

#include "password/ModEncode.h"
#include "support/Fuzz.h"

namespace cofrix::fuzz {
namespace {

// Bytes of the code page as the settings store gives them back.
std::wstring CodePageText(std::string bytes, char lowest, char highest) {
  for (char& byte : bytes) {
    auto code = static_cast<unsigned char>(byte);
    auto low = static_cast<unsigned char>(lowest);
    auto high = static_cast<unsigned char>(highest);
    byte = static_cast<char>(low + code % (high - low + 1));
  }
  return platform::AnsiToWide(bytes);
}

}  // namespace
}  // namespace cofrix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix;
  using namespace cofrix::fuzz;
  FuzzedDataProvider input(data, size);
  const std::wstring key = input.ConsumeBool() ? password::PasswordCipherKey()
                                               : Wide(input.ConsumeRandomLengthString(12));
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  const std::wstring anyText = Wide(bytes);
  FUZZ_CHECK(password::KeyedDecode(anyText, key).size() == anyText.size());
  FUZZ_CHECK(password::KeyedEncode(anyText, key).size() == anyText.size());

  const std::wstring stored = CodePageText(bytes, '\x01', '\xff');
  FUZZ_CHECK(password::KeyedEncode(password::KeyedDecode(stored, key), key) == stored);

  const std::wstring plain = CodePageText(bytes, '\x01', '\xfe');
  const std::wstring encoded = password::KeyedEncode(plain, key);
  FUZZ_CHECK(encoded.find(L'\0') == std::wstring::npos);
  FUZZ_CHECK(password::KeyedDecode(encoded, key) == plain);
  return 0;
}
