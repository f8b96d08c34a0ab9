#pragma once
// Detached signatures over downloaded files.
#include <optional>
#include <string>
#include <string_view>

namespace cofrix::platform {

// Whether signature is a valid signature of data under the public key in publicKeyPem: an
// ECDSA key on P-256 with SHA-256 and a DER-encoded signature on both systems, or an
// Ed25519 key on Linux only (Windows' CNG has no Ed25519). Any other kind of key, or a key
// that cannot be read, verifies nothing.
bool VerifySignature(std::string_view data, std::string_view signature,
                     std::string_view publicKeyPem);

// The text of a key file named the way this system names files (a host path on Linux), as
// the environment gives it.
std::optional<std::string> ReadKeyFile(const std::wstring& path);

}  // namespace cofrix::platform
