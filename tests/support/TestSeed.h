#pragma once
// The seed of a randomised test: COFRIX_TEST_SEED when set, so that a failure can be
// replayed, otherwise a fresh one. Either way it is printed before the test uses it.
#include <string_view>

namespace cofrix::test {

unsigned TestSeed(std::string_view testName);

}  // namespace cofrix::test
