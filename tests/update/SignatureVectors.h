#pragma once
// One P-256 key pair made outside the program, a second public key, and signatures of one
// text made with the first key: r and s of 32 bytes, or of 33 with a leading zero.
#include <string>
#include <string_view>

namespace cofrix::test::vectors {

inline constexpr char kPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEkwqtiT0jBuhMxXhe7K7nFefAHrcL\n"
    "Aos20WZH7Nx0q7BJfFMs2oCqlz87Pl9rhiqtblA2GbNe/87tX3fYDG6udg==\n"
    "-----END PUBLIC KEY-----\n";
inline constexpr char kOtherPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAES/drbDHFUAD0uRJbFBTjxjjzlkKy\n"
    "o2BSuw8K7Cv8iMMiL0NDL6eYwcKrBKVTdptMsFPj6bLe2/anxx+h0UH0zA==\n"
    "-----END PUBLIC KEY-----\n";
inline constexpr char kSigned[] = "MZ Cofrix installer 1.6.0";

inline constexpr const char* kSignatures[] = {
    "304402206f4bb17d39ffafe25514b1d73bca76e3bebad34450354a3f2624d38737138654022067762ad521a60823"
    "96aaed11a79d969f080b8a34ff6da3ac66d97444b205899c",
    "304502204c2fb609c5141bea114d7f3236ebc83c1151df176ad77818603a5498f4567eee022100914ca40983095b"
    "44db60d899421b80f35c85f91710c3328b9095c6a45c842c86",
    "3045022100db2490d1929e191c3792d930e792df4254b290e83b8a2dec7573738149eedada02206d354cac01b3d9"
    "b6c623a4d75feb045867c17f46a5ff49d37efb8ef6fbdde140",
    "30460221009fa0b778907232ada8233be912f6234a16be70660c30201c65d262247624d94a0221008acc7a90b500"
    "cb62399e71034574825ba82bc22e6df57874d135f3d13cbcb4ee",
};

inline std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

}  // namespace cofrix::test::vectors
