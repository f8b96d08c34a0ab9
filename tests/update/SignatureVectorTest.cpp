// Both systems agree on signatures made outside the program, whatever the length of the
// signature's numbers.
#include "platform/Signature.h"

#include <gtest/gtest.h>

#include <string>

#include "update/SignatureVectors.h"

namespace cofrix::platform {
namespace {

using namespace test::vectors;

TEST(SignatureVectors, P256SignaturesMadeElsewhereVerifyOverTheirBytesOnly) {
  for (const char* hex : kSignatures) {
    SCOPED_TRACE(hex);
    const std::string signature = FromHex(hex);
    EXPECT_TRUE(VerifySignature(kSigned, signature, kPublicKey));
    EXPECT_FALSE(VerifySignature(std::string(kSigned) + " ", signature, kPublicKey));
    EXPECT_FALSE(VerifySignature(kSigned, signature, kOtherPublicKey));
    EXPECT_FALSE(VerifySignature(kSigned, signature + '\0', kPublicKey));
    EXPECT_FALSE(VerifySignature(kSigned, signature.substr(0, signature.size() - 1), kPublicKey));
  }
  EXPECT_FALSE(VerifySignature(kSigned, FromHex(kSignatures[0]), ""));
}

}  // namespace
}  // namespace cofrix::platform
