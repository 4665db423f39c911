/*
 * Builds the rolling-plane and fling-stars scenes with small object counts and checks the node
 * trees that come back: names, transforms, shapes and the order in which random draws are used. A
 * test picks the allowed object kinds through the global settings, calls a builder and walks the
 * children. Where values are random, the test first records what rand() gives for a seed and then
 * matches the scene's numbers against positions in that sequence. The settings and the generator
 * are shared by the whole program, so the fixture reseeds before a test and sets the settings
 * again after it.
 */
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "motion/come_on_transform.h"
#include "motion/fixed_transform.h"
#include "motion/jump_transform.h"
#include "motion/rotate_transform.h"
#include "saver/scene_assembly.h"
#include "saver/settings.h"
#include "saver/stereo_plane_pair.h"
#include "shapes/shape_ball.h"
#include "shapes/shape_grid.h"
#include "shapes/shape_point.h"
#include "shapes/shape_star.h"
#include "tests/support/dynamic_type.h"
#include "win16/crt/crt.h"

namespace {

using Names = std::vector<std::string>;

Names Children(const CCoordinates& node) {
  Names names;
  for (const CCoordinates* c = node.GetFirstChild(); c; c = node.GetNextChild(c)) {
    names.push_back(c->GetName());
  }
  return names;
}

// The draws of rand() after a reseed, to follow the order in which the scene uses them.
std::vector<int> Draws(unsigned seed, int count) {
  crt::srand(seed);
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(crt::rand());
  // Rewinds the generator, so that a scene built next uses draws[0], draws[1] and so on from the
  // start.
  crt::srand(seed);
  return draws;
}

struct Kinds {
  int16_t solid, flat, point;
};

class SceneAssembly : public testing::Test {
 protected:
  void SetUp() override { crt::srand(1); }
  // The settings outlive a test. One that skips Allow() and runs after another gets these values:
  // stars and point stars allowed, balls not.
  void TearDown() override {
    settings::solidStar = 0;
    settings::flatStar = 1;
    settings::pointStar = 1;
    settings::rollingPlane = 0;
    settings::flingStars = 1;
  }
  void Allow(Kinds kinds) {
    settings::solidStar = kinds.solid;
    settings::flatStar = kinds.flat;
    settings::pointStar = kinds.point;
  }
};

TEST_F(SceneAssembly, RollingPlaneHangsLeapsAndThePairUnderTheTurningFloor) {
  std::unique_ptr<CCoordinates> top(BuildRollingPlane(3));
  EXPECT_STREQ(top->GetName(), "StereoPlane");
  EXPECT_EQ(top->GetTransform(), nullptr);
  EXPECT_EQ(top->GetShape(), nullptr);
  ASSERT_EQ(Children(*top), Names{"RootGrid"});

  const CCoordinates& floor = *top->GetFirstChild();
  EXPECT_EQ(nightfog_test::DynamicType(*floor.GetShape()), typeid(CShapeGrid));
  // A cast to a reference throws when the object has another type, so a wrong transform fails the
  // test without a separate check.
  const auto& turn = dynamic_cast<const CRotateTransform&>(*floor.GetTransform());
  EXPECT_EQ(turn.step.y, -1.0);
  EXPECT_EQ(turn.position.x, 5.0);
  EXPECT_EQ(turn.position.z, 5.0);
  EXPECT_EQ(turn.angle.y, 90.0);
  EXPECT_EQ(Children(floor), (Names{"Jump Ball", "Jump Ball", "Jump Ball", "CCoordinates"}));
  EXPECT_EQ(nightfog_test::DynamicType(*floor.GetLastChild()), typeid(CStereoPlanePair));

  // The last child is the plane pair, which has no jump transform, so the walk stops before it.
  for (const CCoordinates* jump = floor.GetFirstChild(); jump != floor.GetLastChild();
       jump = floor.GetNextChild(jump)) {
    const auto& leap = dynamic_cast<const CJumpTransform&>(*jump->GetTransform());
    EXPECT_EQ(leap.radius, 30.0);
    EXPECT_EQ(leap.floorHalfSize, 500.0);
    EXPECT_EQ(leap.acceleration.y, -0.1);
    EXPECT_EQ(leap.velocityRange.y, 7.0);
    EXPECT_EQ(leap.start.y, 50.0);
    // Balls are off and point stars have no rolling form, so each figure here must be a star.
    ASSERT_EQ(Children(*jump), Names{"Rolling Star"});
    const CCoordinates& figure = *jump->GetFirstChild();
    EXPECT_EQ(dynamic_cast<const CShapeStar&>(*figure.GetShape()).size, 30.0);
    const auto& spin = dynamic_cast<const CRotateTransform&>(*figure.GetTransform());
    EXPECT_EQ(spin.step.z, -5.0);
    EXPECT_EQ(spin.angle.y, 0.0);  // the node's angle replaces the motion's start angle
  }
}

TEST_F(SceneAssembly, RollingPlaneDrawsTheKindThenTheLeap) {
  Allow({1, 0, 0});
  // The seed must give a multiple of 5 early enough that the indices used below stay under 40.
  const std::vector<int> r = Draws(11, 40);
  std::unique_ptr<CCoordinates> top(BuildRollingPlane(1));
  // Ends at the index of the accepted kind. With draws 7, 13, 20 the remainders are 2, 3, 0 and i
  // stops at 2.
  size_t i = 0;
  while (r[i] % 5 != 0) ++i;  // stars, point stars and 3, 4 are drawn and skipped
  const CCoordinates& jump = *top->GetFirstChild()->GetFirstChild();
  EXPECT_STREQ(jump.GetFirstChild()->GetName(), "Rolling Ball");
  EXPECT_EQ(dynamic_cast<const CShapeBall&>(*jump.GetFirstChild()->GetShape()).ring[0], 30.0);
  const auto& leap = dynamic_cast<const CJumpTransform&>(*jump.GetTransform());
  // Maps a draw from 0..32767 to a speed from -5 to 5. The comparison is exact, so reordering the
  // arithmetic could change the last bit and fail.
  EXPECT_EQ(leap.velocity.x, r[i + 1] * 5.0 / 32767.0 * 2.0 - 5.0);
  EXPECT_EQ(leap.velocity.z, r[i + 3] * 5.0 / 32767.0 * 2.0 - 5.0);
}

TEST_F(SceneAssembly, RollingPlaneWithoutObjectsOrCountIsFloorAndPlanes) {
  // Paired with counts by index: 38 objects with only point stars allowed, which do not roll, then
  // all kinds allowed with a count of 0 and of -5.
  const Kinds allowed[] = {{0, 0, 1}, {1, 1, 1}, {1, 1, 1}};
  const int16_t counts[] = {38, 0, -5};
  for (int i = 0; i < 3; ++i) {
    Allow(allowed[i]);
    std::unique_ptr<CCoordinates> top(BuildRollingPlane(counts[i]));
    EXPECT_EQ(Children(*top->GetFirstChild()), Names{"CCoordinates"}) << counts[i];
  }
}

TEST_F(SceneAssembly, FlingStarsPairsEveryObjectWithACompanion) {
  std::unique_ptr<CCoordinates> top(BuildFlingStars(3));
  EXPECT_STREQ(top->GetName(), "Vesko");
  EXPECT_EQ(nightfog_test::DynamicType(*top->GetTransform()), typeid(CFixedTransform));
  const Names names = Children(*top);
  // Three objects and three companions. The loop below steps two nodes at a time and needs an even
  // count, hence ASSERT.
  ASSERT_EQ(names.size(), 6u);
  for (const CCoordinates* node = top->GetFirstChild(); node;
       node = top->GetNextChild(top->GetNextChild(node))) {
    EXPECT_STREQ(node->GetName(), "Come On CShapePoint");
    EXPECT_EQ(nightfog_test::DynamicType(*node->GetShape()), typeid(CShapePoint));
    const auto& companion = dynamic_cast<const CComeOnTransform&>(*node->GetTransform());
    EXPECT_EQ(companion.depth, 30000);
    EXPECT_EQ(companion.spread, 10000);
    const CCoordinates& object = *top->GetNextChild(node);
    const std::string name = object.GetName();
    ASSERT_TRUE(name == "Come On Star" || name == "Come On Point Star") << name;
    if (name == "Come On Star") {
      EXPECT_EQ(dynamic_cast<const CShapeStar&>(*object.GetShape()).size, 50.0);
    } else {
      EXPECT_EQ(nightfog_test::DynamicType(*object.GetShape()), typeid(CShapePoint));
    }
    EXPECT_EQ(dynamic_cast<const CComeOnTransform&>(*object.GetTransform()).depth, 15000);
  }
}

TEST_F(SceneAssembly, FlingStarsDrawsKindRadiusObjectThenCompanion) {
  Allow({1, 0, 0});
  const std::vector<int> r = Draws(23, 60);
  std::unique_ptr<CCoordinates> top(BuildFlingStars(1));
  // From the accepted kind at r[i], the next two draws make the radius, the object's x is at i + 3
  // and the companion's at i + 14. The companion is visited first although its draws come last.
  size_t i = 0;
  while (r[i] % 5 != 0) ++i;
  const CCoordinates& companion = *top->GetFirstChild();
  const CCoordinates& ball = *top->GetNextChild(&companion);
  EXPECT_STREQ(ball.GetName(), "Come On Ball");
  // ring[0] holds the radius. Draws of 15 and 40 would give (2 + 1) * (1 + 1) = 6.
  EXPECT_EQ(dynamic_cast<const CShapeBall&>(*ball.GetShape()).ring[0],
            (r[i + 1] % 13 + 1) * (r[i + 2] % 13 + 1));
  EXPECT_EQ(ball.GetTransform()->position.x, r[i + 3] % 2000 - 1000);
  // Lies in -5000..4999, matching the companion's spread of 10000: a draw of 12345 gives 2345 -
  // 5000 = -2655.
  EXPECT_EQ(companion.GetTransform()->position.x, r[i + 14] % 10000 - 5000);
}

TEST_F(SceneAssembly, ComeOnBallRadiusIsAProductOfTwoFactorsUpToThirteen) {
  // Holds each radius two factors can give. 17 is not among them, being a prime above 13.
  std::set<double> products;
  for (int a = 1; a <= 13; ++a) {
    for (int b = 1; b <= 13; ++b) products.insert(a * b);
  }
  Allow({1, 0, 0});
  std::unique_ptr<CCoordinates> top(BuildFlingStars(38));
  std::set<double> seen;
  for (const CCoordinates* c = top->GetFirstChild(); c; c = top->GetNextChild(c)) {
    if (std::string(c->GetName()) != "Come On Ball") continue;
    const double radius = dynamic_cast<const CShapeBall&>(*c->GetShape()).ring[0];
    EXPECT_EQ(products.count(radius), 1u) << radius;
    seen.insert(radius);
  }
  // Without this the test would also pass if no ball were found or one radius kept repeating.
  EXPECT_GT(seen.size(), 5u);
}

TEST_F(SceneAssembly, FlingStarsWithOnlyPointStars) {
  Allow({0, 0, 1});
  std::unique_ptr<CCoordinates> top(BuildFlingStars(3));
  EXPECT_EQ(Children(*top),
            (Names{"Come On CShapePoint", "Come On Point Star", "Come On CShapePoint",
                   "Come On Point Star", "Come On CShapePoint", "Come On Point Star"}));
}

TEST_F(SceneAssembly, FlingStarsWithoutCountOrKinds) {
  // A negative count still gives a top node, only without children, while having no allowed kind
  // gives null instead of a tree.
  std::unique_ptr<CCoordinates> empty(BuildFlingStars(-1));
  EXPECT_EQ(empty->GetFirstChild(), nullptr);
  Allow({0, 0, 0});
  EXPECT_EQ(BuildFlingStars(3), nullptr);
}

// The only test that builds on the program-wide root; the scene lives until exit.
TEST_F(SceneAssembly, BuildSceneNamesTheRootAndPrefersRollingPlane) {
  settings::rollingPlane = 1;
  settings::flingStars = 1;
  BuildScene(2);
  EXPECT_STREQ(sceneRoot.GetName(), "Root Coordinates");
  // TearDown() resets the settings but leaves this child on sceneRoot, so another test using that
  // root would find it there.
  EXPECT_EQ(Children(sceneRoot), Names{"StereoPlane"});
}

}  // namespace
