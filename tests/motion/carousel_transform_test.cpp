/*
 * Follows a carousel transform through one step and then a whole circle.
 */
#include <gtest/gtest.h>

#include "motion/carousel_transform.h"

namespace {

TEST(CarouselTransform, CirclesTheVerticalAxisByFourDegreesAStep) {
  CCarouselTransform carousel;
  carousel.position = {300, 100, 0};
  carousel.Update();
  EXPECT_NEAR(carousel.position.x, 299.269, 1e-3);
  EXPECT_EQ(carousel.position.y, 100.0);
  EXPECT_NEAR(carousel.position.z, -20.927, 1e-3);
  EXPECT_EQ(carousel.angle.y, 4.0);
  // One step is done, so 89 more make 90 x 4 = 360 degrees, and the angle is not wrapped to 0.
  for (int i = 1; i < 90; ++i) carousel.Update();
  EXPECT_NEAR(carousel.position.x, 300.0, 1e-3);
  EXPECT_NEAR(carousel.position.z, 0.0, 1e-3);
  EXPECT_EQ(carousel.angle.y, 360.0);
}

}  // namespace
