#include "support/TestSeed.h"

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace cofrix::test {

unsigned TestSeed(std::string_view testName) {
  unsigned seed = 0;
  if (const char* given = std::getenv("COFRIX_TEST_SEED"); given != nullptr && *given != '\0') {
    seed = static_cast<unsigned>(std::stoul(given));
  } else {
    seed = std::random_device{}();
  }
  std::cout << testName << ": seed " << seed << " (replay with COFRIX_TEST_SEED=" << seed
            << ")" << std::endl;
  return seed;
}

}  // namespace cofrix::test
