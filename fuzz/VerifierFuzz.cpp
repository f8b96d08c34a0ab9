// The verifier's text form, as it arrives in settings and in markers of folders protected
// elsewhere: a text is accepted only in its one canonical form, and every accepted text
// gives back its fields.
#include <fuzzer/FuzzedDataProvider.h>

#include "password/PasswordVerifier.h"
#include "support/Fuzz.h"

namespace cofrix::fuzz {
namespace {

using password::VerifierParts;

void AnyText(const std::wstring& text) {
  auto parts = password::ParseVerifier(text);
  if (!parts) return;
  FUZZ_CHECK(parts->salt.size() == password::kVerifierSaltBytes);
  FUZZ_CHECK(parts->hash.size() == 32);
  FUZZ_CHECK(password::VerifierText(*parts) == text);
}

// Fields within the bounds always make a text that reads back as them.
void AnyFields(FuzzedDataProvider& input) {
  VerifierParts parts;
  parts.iterations = input.ConsumeIntegralInRange<uint32_t>(1000, 10000000);
  parts.salt = input.ConsumeBytes<uint8_t>(password::kVerifierSaltBytes);
  parts.hash = input.ConsumeBytes<uint8_t>(32);
  if (parts.salt.size() != password::kVerifierSaltBytes || parts.hash.size() != 32) return;
  FUZZ_CHECK(password::ParseVerifier(password::VerifierText(parts)) == parts);
}

// A verifier made of a password matches it, lower-cased, and no other typed text; kept to
// the lowest count so that each run stays short. HMAC pads a short key with zero bytes, so a
// password and the same password followed by NUL characters share one hash: a typed text
// never holds a NUL (a text box cannot), so only texts without one are held apart.
void MadeAndChecked(FuzzedDataProvider& input) {
  const std::wstring password = Wide(input.ConsumeRandomLengthString(32));
  const std::wstring other = Wide(input.ConsumeRandomLengthString(32));
  const std::vector<uint8_t> salt = input.ConsumeBytes<uint8_t>(password::kVerifierSaltBytes);
  if (salt.size() != password::kVerifierSaltBytes) return;
  auto verifier = password::MakePasswordVerifier(password, salt, 1000);
  FUZZ_CHECK(verifier.has_value());
  FUZZ_CHECK(password::VerifyPassword(password, *verifier));
  const std::wstring upper = platform::ToUpper(password);
  if (platform::ToLower(upper) == platform::ToLower(password)) {
    FUZZ_CHECK(password::VerifyPassword(upper, *verifier));
  }
  const bool typable = password.find(L'\0') == std::wstring::npos &&
                       other.find(L'\0') == std::wstring::npos;
  if (typable && platform::ToLower(other) != platform::ToLower(password)) {
    FUZZ_CHECK(!password::VerifyPassword(other, *verifier));
  }
}

}  // namespace
}  // namespace cofrix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cofrix::fuzz;
  FuzzedDataProvider input(data, size);
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      AnyFields(input);
      break;
    case 1:
      MadeAndChecked(input);
      break;
    default:
      AnyText(Wide(input.ConsumeRemainingBytesAsString()));
  }
  return 0;
}
