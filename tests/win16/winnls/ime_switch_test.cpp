#include <gtest/gtest.h>

#include "win16/winnls/winnls.h"

namespace {

TEST(ImeSwitch, StartsEnabledAndReturnsThePreviousState) {
  EXPECT_EQ(WINNLSEnableIME(0, FALSE), TRUE);
  EXPECT_EQ(WINNLSEnableIME(0, FALSE), FALSE);
  EXPECT_EQ(WINNLSEnableIME(0, 7), FALSE);  // any nonzero enables
  EXPECT_EQ(WINNLSEnableIME(0, TRUE), TRUE);
}

}  // namespace
