#include "platform/Signature.h"

#include <gtest/gtest.h>

#include <string>

#include "update/posix/TestKeys.h"

namespace cofrix::platform {
namespace {

TEST(VerifySignature, AcceptsEd25519AndP256SignaturesOfTheSameBytesOnly) {
  constexpr char kBytes[] = "MZ installer bytes\0 with a zero";
  const std::string installer(kBytes, sizeof kBytes - 1);
  for (const char* kind : {"ED25519", "EC"}) {
    SCOPED_TRACE(kind);
    test::TestKey key(kind);
    test::TestKey otherKey(kind);
    const std::string signature = key.Sign(installer);
    EXPECT_TRUE(VerifySignature(installer, signature, key.PublicPem()));
    EXPECT_FALSE(VerifySignature(installer + "x", signature, key.PublicPem()));
    EXPECT_FALSE(VerifySignature(installer, signature, otherKey.PublicPem()));
    std::string flipped = signature;
    flipped[flipped.size() / 2] ^= 0x01;
    EXPECT_FALSE(VerifySignature(installer, flipped, key.PublicPem()));
    EXPECT_FALSE(VerifySignature(installer, "", key.PublicPem()));
  }
}

TEST(VerifySignature, RefusesOtherKindsOfKeyAndNoKey) {
  const std::string installer = "MZ";
  test::TestKey rsa("RSA");
  EXPECT_FALSE(VerifySignature(installer, rsa.Sign(installer), rsa.PublicPem()));
  test::TestKey key("ED25519");
  EXPECT_FALSE(VerifySignature(installer, key.Sign(installer), ""));
  EXPECT_FALSE(VerifySignature(installer, key.Sign(installer), "-----BEGIN PUBLIC KEY-----\nxx\n"));
}

}  // namespace
}  // namespace cofrix::platform
