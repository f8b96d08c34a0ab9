#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace cofrix::platform {

// Bytes from the system's cryptographic generator; false when it failed.
bool RandomBytes(std::span<uint8_t> out);

std::optional<std::vector<uint8_t>> Pbkdf2HmacSha256(std::string_view password,
                                                     std::span<const uint8_t> salt,
                                                     uint32_t iterations, size_t length);

}  // namespace cofrix::platform
