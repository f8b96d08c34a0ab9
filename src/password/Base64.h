#pragma once
// Standard base64 (RFC 4648 alphabet, with padding) for the verifier's text form.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cofrix::password {

std::string Base64Encode(std::span<const uint8_t> bytes);
// Only the canonical form is accepted: padded, no blanks, unused bits zero.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace cofrix::password
