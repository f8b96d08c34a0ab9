#include "app/GlobalState.h"

#include <gtest/gtest.h>

namespace cofrix::app {

TEST(GlobalState, StartsWithTheApplicationTitleAndDefaultIcon) {
  EXPECT_EQ(State().ApplicationTitle, L"Cofrix");
  EXPECT_EQ(State().IconIndex, 3);
  EXPECT_FALSE(State().PasswordOk);
}

}  // namespace cofrix::app
