#include "password/PasswordVerifier.h"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "password/Base64.h"
#include "platform/Crypto.h"
#include "platform/Text.h"

namespace cofrix::password {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr size_t kHashBytes = 32;
// Verifiers also arrive in markers of folders protected elsewhere: a count outside these
// bounds is refused rather than computed, so no such file can stall the program.
constexpr uint32_t kMinIterations = 1000;
constexpr uint32_t kMaxIterations = 10000000;

std::optional<std::vector<uint8_t>> HashOf(const std::wstring& password,
                                           std::span<const uint8_t> salt, uint32_t iterations) {
  return platform::Pbkdf2HmacSha256(platform::WideToUtf8(platform::ToLower(password)), salt,
                                    iterations, kHashBytes);
}

std::optional<uint32_t> ParseIterations(std::string_view text) {
  if (text.empty() || text.front() == '0') return std::nullopt;
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < kMinIterations || value > kMaxIterations) return std::nullopt;
  return value;
}

// Takes as long for a hash that differs in its first byte as for one that differs in its last.
bool EqualInConstantTime(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  if (a.size() != b.size()) return false;
  volatile uint8_t difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference = difference | (a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

std::optional<VerifierParts> ParseVerifier(const std::wstring& verifier) {
  std::string text;
  for (wchar_t character : verifier) {
    if (character < 0x21 || character > 0x7E) return std::nullopt;
    text.push_back(static_cast<char>(character));
  }
  std::array<std::string_view, 4> fields;
  std::string_view rest = text;
  for (size_t i = 0; i < fields.size(); ++i) {
    size_t separator = rest.find('$');
    bool last = i + 1 == fields.size();
    if (last != (separator == std::string_view::npos)) return std::nullopt;
    fields[i] = rest.substr(0, separator);
    if (!last) rest.remove_prefix(separator + 1);
  }
  if (fields[0] != kScheme) return std::nullopt;
  auto iterations = ParseIterations(fields[1]);
  auto salt = Base64Decode(fields[2]);
  auto hash = Base64Decode(fields[3]);
  if (!iterations || !salt || !hash) return std::nullopt;
  if (salt->size() != kVerifierSaltBytes || hash->size() != kHashBytes) return std::nullopt;
  return VerifierParts{*iterations, std::move(*salt), std::move(*hash)};
}

std::wstring VerifierText(const VerifierParts& parts) {
  std::string text = std::string(kScheme) + "$" + std::to_string(parts.iterations) + "$" +
                     Base64Encode(parts.salt) + "$" + Base64Encode(parts.hash);
  return std::wstring(text.begin(), text.end());
}

std::optional<std::wstring> MakePasswordVerifier(const std::wstring& password) {
  std::array<uint8_t, kVerifierSaltBytes> salt{};
  if (!platform::RandomBytes(salt)) return std::nullopt;
  return MakePasswordVerifier(password, salt, kVerifierIterations);
}

std::optional<std::wstring> MakePasswordVerifier(const std::wstring& password,
                                                 std::span<const uint8_t> salt,
                                                 uint32_t iterations) {
  auto hash = HashOf(password, salt, iterations);
  if (!hash) return std::nullopt;
  return VerifierText(
      {iterations, std::vector<uint8_t>(salt.begin(), salt.end()), std::move(*hash)});
}

bool IsOlderStoredForm(const std::wstring& stored) {
  // Whatever names the scheme is a verifier, well formed or not: a damaged one must not
  // become a password that its own text would open.
  const std::wstring scheme = std::wstring(kScheme.begin(), kScheme.end()) + L"$";
  return !stored.empty() && !stored.starts_with(scheme);
}

bool MatchesStoredPassword(const std::wstring& typed, const std::wstring& stored) {
  if (IsOlderStoredForm(stored)) return platform::ToLower(typed) == platform::ToLower(stored);
  return VerifyPassword(typed, stored);
}

bool VerifyPassword(const std::wstring& typed, const std::wstring& verifier) {
  auto parsed = ParseVerifier(verifier);
  if (!parsed) return false;
  auto hash = HashOf(typed, parsed->salt, parsed->iterations);
  return hash && EqualInConstantTime(*hash, parsed->hash);
}

}  // namespace cofrix::password
