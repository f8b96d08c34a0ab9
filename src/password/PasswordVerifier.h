#pragma once
// Passwords are never stored recoverable: the settings and the folder markers keep a
// salted PBKDF2-HMAC-SHA256 verifier of the lower-cased password, in a self-describing
// text form "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cofrix::password {

constexpr uint32_t kVerifierIterations = 600000;
constexpr size_t kVerifierSaltBytes = 16;

// A verifier with a fresh random salt; nothing when the system's generator failed.
std::optional<std::wstring> MakePasswordVerifier(const std::wstring& password);
// The same with a given salt and count, so that both builds can be held to one vector.
std::optional<std::wstring> MakePasswordVerifier(const std::wstring& password,
                                                 std::span<const uint8_t> salt,
                                                 uint32_t iterations);

// A verifier's fields. The text form is canonical: one text for each verifier.
struct VerifierParts {
  uint32_t iterations = 0;
  std::vector<uint8_t> salt;
  std::vector<uint8_t> hash;
  bool operator==(const VerifierParts&) const = default;
};

// The fields of a verifier of the exact form above (a count within the accepted bounds, a
// salt of kVerifierSaltBytes and a 32-byte hash); nothing for any other text.
std::optional<VerifierParts> ParseVerifier(const std::wstring& verifier);
std::wstring VerifierText(const VerifierParts& parts);

// True when the typed text, lower-cased but otherwise as typed, matches the verifier.
// A verifier that is not of the exact form above matches nothing.
bool VerifyPassword(const std::wstring& typed, const std::wstring& verifier);

// True when a stored value holds the password itself, in the form stored before verifiers
// (the settings' cipher or the marker's codec undone), rather than a verifier.
bool IsOlderStoredForm(const std::wstring& stored);

// True when the typed text matches a stored value: a verifier as VerifyPassword checks it,
// or a password of the older form compared without regard to case. An empty value, which
// stands for no password, matches nothing.
bool MatchesStoredPassword(const std::wstring& typed, const std::wstring& stored);

}  // namespace cofrix::password
