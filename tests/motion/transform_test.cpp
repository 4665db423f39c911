/*
 * Checks what the transforms share: expressing one relative to another, advancing time, combining
 * with operators, assigning and cloning. Placed builds plain transforms, and CountingTransform
 * makes the calls to Update visible. The tests follow which fields an operation carries along,
 * since time and owner are kept by some and reset by others, and whether the result keeps the
 * subclass.
 */
#include <typeinfo>

#include <gtest/gtest.h>

#include "motion/carousel_transform.h"
#include "motion/come_on_transform.h"
#include "motion/fixed_transform.h"
#include "motion/jump_transform.h"
#include "motion/rotate_transform.h"
#include "motion/transform.h"
#include "scene/coordinates.h"
#include "win16/crt/crt.h"

namespace {

CTransform Placed(CVector position, CAngle angle) {
  CTransform t;
  t.position = position;
  t.angle = angle;
  return t;
}

// Its Update only counts and leaves the position alone, so a test can tell how often the time
// functions call it.
class CountingTransform : public CTransform {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

TEST(RelativeTo, IdentityOtherGivesACopyWithEveryField) {
  CCoordinates node;
  CTransform p = Placed({1, 2, 3}, {10, 20, 30});
  p.parameter = 7.0;
  p.time = 2.5;
  p.owner = &node;
  const CTransform r = p.RelativeTo(CTransform());
  EXPECT_EQ(r.position.x, 1.0);
  EXPECT_EQ(r.position.y, 2.0);
  EXPECT_EQ(r.position.z, 3.0);
  EXPECT_EQ(r.angle.y, 20.0);
  EXPECT_EQ(r.parameter, 7.0);
  EXPECT_EQ(r.time, 2.5);
  EXPECT_EQ(r.owner, &node);
}

TEST(RelativeTo, TurnsThePositionByTheNegatedAngleOfTheOther) {
  // Turned by -90 about z, (10, 0, 0) goes to (0, -10, 0); the angles subtract to 0 - 90 = -90.
  const CTransform r = Placed({10, 0, 0}, {}).RelativeTo(Placed({}, {0, 0, 90}));
  EXPECT_NEAR(r.position.x, 0.0, 1e-6);
  EXPECT_NEAR(r.position.y, -10.0, 1e-12);
  EXPECT_EQ(r.position.z, 0.0);
  EXPECT_EQ(r.angle.z, -90.0);
}

TEST(RelativeTo, OfItselfIsTheOrigin) {
  const CTransform t = Placed({1, 2, 3}, {10, 20, 30});
  const CTransform r = t.RelativeTo(t);
  EXPECT_EQ(r.position.x, 0.0);
  EXPECT_EQ(r.position.y, 0.0);
  EXPECT_EQ(r.position.z, 0.0);
  EXPECT_EQ(r.angle.x, 0.0);
  EXPECT_EQ(r.angle.y, 0.0);
  EXPECT_EQ(r.angle.z, 0.0);
}

TEST(TransformTime, AddTimeSumsTheStepsAndRunsOneUpdateEach) {
  CountingTransform t;
  t.position = {4, 5, 6};
  double expected = 0.0;
  for (int i = 0; i < 10; ++i) {
    t.AddTime(0.1);
    // Summed step by step like the transform's own time, because ten additions of 0.1 in doubles
    // do not give exactly 1.0.
    expected = expected + 0.1;
  }
  EXPECT_EQ(t.time, expected);
  EXPECT_EQ(t.updates, 10);
  EXPECT_EQ(t.position.y, 5.0);
  t.SetTime(3.0);
  EXPECT_EQ(t.time, 3.0);
  // SetTime replaces the time rather than adding to it, and still runs one Update.
  EXPECT_EQ(t.updates, 11);
}

TEST(TransformTime, FixedTransformNeitherAdvancesNorUpdates) {
  CFixedTransform t;
  t.time = 1.0;
  t.AddTime(0.1);
  EXPECT_EQ(t.time, 1.0);
  t.SetTime(2.0);
  EXPECT_EQ(t.time, 2.0);
}

TEST(TransformOperators, CombineComponentWiseIntoPlainTransforms) {
  CCoordinates node;
  CRotateTransform a(CAngle(0, 1, 0));
  a.position = {1, 2, 3};
  a.time = 5.0;
  a.parameter = 1.0;
  a.owner = &node;
  const CTransform b = Placed({10, 20, 30}, {1, 1, 1});

  const CTransform sum = a + b;
  EXPECT_EQ(typeid(sum), typeid(CTransform));
  EXPECT_EQ(sum.position.z, 33.0);
  // A rotate transform starts at 90 about y, hence 90 + 1.
  EXPECT_EQ(sum.angle.y, 91.0);
  // A sum belongs to neither operand, so time and owner start empty, whereas unary plus below
  // keeps both.
  EXPECT_EQ(sum.time, 0.0);
  EXPECT_EQ(sum.owner, nullptr);

  const CTransform difference = a - b;
  EXPECT_EQ(difference.position.x, -9.0);
  EXPECT_EQ(difference.angle.y, 89.0);

  const CTransform negated = -a;
  EXPECT_EQ(negated.position.y, -2.0);
  EXPECT_EQ(negated.time, 0.0);

  const CTransform copy = +a;
  EXPECT_EQ(copy.time, 5.0);
  EXPECT_EQ(copy.owner, &node);

  const CTransform added = (a += b);
  EXPECT_EQ(a.position.x, 11.0);
  EXPECT_EQ(added.position.x, 11.0);
  EXPECT_EQ(added.time, 5.0);
  a -= b;
  EXPECT_EQ(a.position.x, 1.0);
  EXPECT_EQ(a.angle.y, 90.0);
}

TEST(TransformAssignment, ToASubclassChangesOnlyTheBaseFields) {
  CRotateTransform rotate(CAngle(1, 2, 3));
  CTransform base = Placed({7, 8, 9}, {4, 5, 6});
  base.time = 3.0;
  // The cast selects the base class assignment, so step, which base does not have, stays as
  // constructed.
  static_cast<CTransform&>(rotate) = base;
  EXPECT_EQ(rotate.position.x, 7.0);
  EXPECT_EQ(rotate.angle.z, 6.0);
  EXPECT_EQ(rotate.time, 3.0);
  EXPECT_EQ(rotate.step.z, 3.0);
}

TEST(TransformClone, KeepsTheClassAndTheFields) {
  crt::srand(1);
  CJumpTransform jump({0, 50, 0}, {5, 7, 5}, {0, -0.1, 0}, 30.0, 500.0);
  CRotateTransform rotate(CAngle(0, -1, 0));
  CCarouselTransform carousel;
  CFixedTransform fixed;
  CTransform plain;
  CTransform* sources[] = {&jump, &rotate, &carousel, &fixed, &plain};
  for (CTransform* source : sources) {
    source->position = {1, 2, 3};
    source->time = 4.0;
    // Clone hands over a new object that the caller deletes, here through the base pointer, which
    // needs a virtual destructor.
    CTransform* copy = source->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), typeid(*source));
    EXPECT_EQ(copy->position.z, 3.0);
    EXPECT_EQ(copy->time, 4.0);
    delete copy;
  }
  // Velocity, radius and floor size belong to the subclass, so copying the base fields alone would
  // lose them.
  CJumpTransform* jumpCopy = static_cast<CJumpTransform*>(jump.Clone());
  EXPECT_EQ(jumpCopy->velocity.x, jump.velocity.x);
  EXPECT_EQ(jumpCopy->radius, 30.0);
  EXPECT_EQ(jumpCopy->floorHalfSize, 500.0);
  delete jumpCopy;
  CRotateTransform* rotateCopy = static_cast<CRotateTransform*>(rotate.Clone());
  EXPECT_EQ(rotateCopy->step.y, -1.0);
  delete rotateCopy;
}

TEST(TransformClone, ComeOnCopiesOnlyTheBaseFieldsOntoFreshDraws) {
  crt::srand(1);
  CComeOnTransform source(30000, 10000, -200);
  source.position = {1, 2, 3};
  CComeOnTransform* copy = static_cast<CComeOnTransform*>(source.Clone());
  EXPECT_EQ(copy->position.x, 1.0);
  // The source was built with 30000 and 10000, but the copy has the defaults, because depth and
  // spread are not base fields.
  EXPECT_EQ(copy->depth, 15000);
  EXPECT_EQ(copy->spread, 2000);
  delete copy;
}

}  // namespace
