#include "common/GlobalState.h"

#include <gtest/gtest.h>

namespace cofrix::common {

TEST(GlobalState, StartsWithTheApplicationTitleAndDefaultIcon) {
  EXPECT_EQ(State().ApplicationTitle, L"Cofrix");
  EXPECT_EQ(State().IconIndex, 3);
}

}  // namespace cofrix::common
