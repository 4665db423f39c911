/*
 * Checks the plane pair as a small subtree: two aeroplane nodes on opposite sides of a fixed
 * centre, the right one visited first. The tests read the starting placement, step the pair
 * through a full circle and clone it.
 */
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "geometry/vector.h"
#include "motion/carousel_transform.h"
#include "motion/fixed_transform.h"
#include "saver/stereo_plane_pair.h"
#include "shapes/shape_plane.h"
#include "tests/support/dynamic_type.h"

namespace {

TEST(StereoPlanePair, BuildsTwoCirclingAeroplanesRightFirst) {
  const CStereoPlanePair pair;
  EXPECT_STREQ(pair.GetName(), "CCoordinates");
  EXPECT_EQ(nightfog_test::DynamicType(*pair.GetTransform()), typeid(CFixedTransform));
  EXPECT_EQ(pair.GetShape(), nullptr);
  const CCoordinates* right = pair.GetFirstChild();
  const CCoordinates* left = pair.GetNextChild(right);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(pair.GetNextChild(left), nullptr);
  EXPECT_STREQ(right->GetName(), "Stereo Right Plane");
  EXPECT_STREQ(left->GetName(), "Stereo Left Plane");
  for (const CCoordinates* plane : {left, right}) {
    EXPECT_EQ(nightfog_test::DynamicType(*plane->GetShape()), typeid(CShapePlane));
    EXPECT_EQ(nightfog_test::DynamicType(*plane->GetTransform()), typeid(CCarouselTransform));
    EXPECT_EQ(plane->GetTransform()->position.y, 100.0);
  }
  EXPECT_EQ(left->GetTransform()->position.x, -300.0);
  EXPECT_EQ(left->GetScale().x, 0.8);
  EXPECT_EQ(left->GetTransform()->angle.z, -45.0);
  EXPECT_EQ(right->GetTransform()->position.x, 300.0);
  EXPECT_EQ(right->GetScale().x, 1.0);
  EXPECT_EQ(right->GetTransform()->angle.y, 180.0);
}

TEST(StereoPlanePair, CirclesFourDegreesAFrameAndComesBackAfterNinety) {
  CStereoPlanePair pair;
  const CTransform& right = *pair.GetFirstChild()->GetTransform();
  const CTransform& left = *pair.GetNextChild(pair.GetFirstChild())->GetTransform();
  pair.AddTime(0.1);
  // Turning the start position with the same CVector type allows an exact comparison after one
  // step. After ninety steps rounding has added up, so the later position checks allow 1e-3.
  CVector turned(-300, 100, 0);
  turned.Rotate(CAngle(0, 4, 0));
  EXPECT_EQ(left.position.x, turned.x);
  EXPECT_EQ(left.position.z, turned.z);
  EXPECT_EQ(left.angle.y, 4.0);
  EXPECT_EQ(left.angle.z, -45.0);
  EXPECT_EQ(right.angle.y, 184.0);
  // Starts at 1 because one frame has already run: 89 more make 90, and 90 * 4 = 360 degrees.
  for (int frame = 1; frame < 90; ++frame) pair.AddTime(0.1);
  EXPECT_NEAR(left.position.x, -300.0, 1e-3);
  EXPECT_NEAR(left.position.z, 0.0, 1e-3);
  EXPECT_NEAR(right.position.x, 300.0, 1e-3);
  // Angles are not wrapped at 360: the right plane started at 180 and ends at 540.
  EXPECT_EQ(left.angle.y, 360.0);
  EXPECT_EQ(right.angle.y, 540.0);
}

TEST(StereoPlanePair, CloneHasItsOwnPairAndTheClonedOnesFirst) {
  CStereoPlanePair pair;
  // Marks the right plane, so that its copy can be told from the planes the new pair builds
  // itself.
  pair.GetFirstChild()->SetPosition(CVector(1, 2, 3));
  std::unique_ptr<CCoordinates> copy(pair.Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(nightfog_test::DynamicType(*copy), typeid(CStereoPlanePair));
  int planes = 0;
  for (const CCoordinates* c = copy->GetFirstChild(); c; c = copy->GetNextChild(c)) ++planes;
  EXPECT_EQ(planes, 4);
  // Cloned children arrive reversed at the head: the moved right plane is second.
  const CCoordinates* second = copy->GetNextChild(copy->GetFirstChild());
  EXPECT_EQ(second->GetTransform()->position.x, 1.0);
  // Cloning does not copy names, so this one must come from the copy's own pair, behind the cloned
  // planes.
  EXPECT_STREQ(copy->GetLastChild()->GetName(), "Stereo Left Plane");
}

}  // namespace
