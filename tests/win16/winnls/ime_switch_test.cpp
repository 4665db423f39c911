/*
 * Checks that the input-method switch reports its previous state and drives the current display;
 * the state is process-wide, so each test ends with it enabled for the next.
 */
#include <memory>

#include <gtest/gtest.h>

#include "win16/display/display.h"
#include "win16/display/headless/headless_display.h"
#include "win16/winnls/winnls.h"

namespace {

TEST(ImeSwitch, StartsEnabledAndReturnsThePreviousState) {
  EXPECT_EQ(WINNLSEnableIME(0, FALSE), TRUE);
  EXPECT_EQ(WINNLSEnableIME(0, FALSE), FALSE);
  EXPECT_EQ(WINNLSEnableIME(0, 7), FALSE);  // any nonzero enables
  EXPECT_EQ(WINNLSEnableIME(0, TRUE), TRUE);
}

TEST(ImeSwitch, DisplayTextInputFollowsTheSwitch) {
  auto owned = std::make_unique<win16::HeadlessDisplay>(64, 48);
  // The raw pointer stays valid after the move because the current display owns the object until
  // it is cleared below.
  win16::HeadlessDisplay* display = owned.get();
  win16::SetCurrentDisplay(std::move(owned));
  display->SetTextInput(true);
  EXPECT_EQ(WINNLSEnableIME(0, FALSE), TRUE);
  EXPECT_FALSE(display->TextInput());
  EXPECT_EQ(WINNLSEnableIME(0, TRUE), FALSE);
  EXPECT_TRUE(display->TextInput());
  win16::SetCurrentDisplay(nullptr);
}

}  // namespace
