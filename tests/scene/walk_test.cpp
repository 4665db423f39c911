/*
 * Tests the two walks over a scene tree, the one that advances time and the one that draws. Both
 * handle a node's children, in visiting order, before the node itself. Probes log each step and
 * draw, so the order of events shows the path taken. When drawing, a node works on clones of the
 * eye it was given, one per child and one for its own shape, so changes made for one branch do not
 * reach another or the caller's eye.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "motion/jump_transform.h"
#include "scene/coordinates.h"
#include "tests/scene/probes.h"
#include "tests/shapes/recording_eye.h"
#include "win16/crt/crt.h"

namespace {

using Events = std::vector<std::string>;

// Node, shape and motion share the name, so the log reads "draw a" or "step a" for the node a.
// Without motion the transform is null and the node adds no frame of its own.
CCoordinates* Node(const char* name, ProbeLog& log, bool withMotion = true) {
  const std::string id = name;
  return new CCoordinates(name, new ProbeShape(id, &log),
                          withMotion ? new ProbeTransform(id, &log) : nullptr, CVector(),
                          CAngle());
}

// Counts the clones that the walk makes of it.
class CountingEye : public RecordingEye {
 public:
  explicit CountingEye(int* counter) : clones(counter) {}
  CEye* Clone() const override {
    ++*clones;
    // The copy carries the same counter pointer, so clones made from clones are counted in the
    // same total.
    return new CountingEye(*this);
  }
  int* clones;
};

// Imitates running out of memory when an eye is cloned.
class UnclonableEye : public RecordingEye {
 public:
  CEye* Clone() const override { return nullptr; }
};

TEST(AddTime, AdvancesEveryMotionOnceAfterItsSubtree) {
  ProbeLog log;
  CCoordinates root("root", nullptr, new ProbeTransform("root", &log), CVector(), CAngle());
  CCoordinates* a = Node("a", log);
  a->AddHead(Node("a1", log));
  root.AddHead(Node("b", log));
  root.AddHead(a);  // visited a, then b
  root.AddTime(0.1);
  EXPECT_EQ(log.events, (Events{"step a1", "step a", "step b", "step root"}));
  log.events.clear();
  // Setting the time also runs one step of every motion, in the same order as adding time, and
  // stores the new time in them.
  root.SetTime(4.0);
  EXPECT_EQ(log.events, (Events{"step a1", "step a", "step b", "step root"}));
  EXPECT_EQ(a->GetTransform()->time, 4.0);
}

TEST(AddTime, MovesALeapingLeafOneStepPerCallWhateverTheStep) {
  crt::srand(1);
  CCoordinates leaf;
  leaf.SetTransform(new CJumpTransform({0, 50, 0}, {5, 7, 5}, {0, -0.1, 0}, 30.0, 500.0));
  auto& jump = static_cast<CJumpTransform&>(*leaf.GetTransform());
  // The velocity is read before the first step, because the step itself changes it by the
  // acceleration.
  const double rise = jump.velocity.y - 0.1;
  leaf.AddTime(0.1);
  EXPECT_NEAR(jump.position.y, 30.0 + rise, 1e-12);
  leaf.AddTime(1000.0);
  // The step length of 1000 has no effect. Each call first lowers the velocity by 0.1 and then
  // adds it to the height, starting from 30, the radius, and not from the 50 given as start. An
  // initial velocity of 5 would give 34.9 and then 39.7.
  EXPECT_NEAR(jump.position.y, 30.0 + rise + rise - 0.1, 1e-12);
}

TEST(Render, ChildrenFirstInVisitingOrderThenTheNodesOwnShape) {
  ProbeLog log;
  CCoordinates root("root", new ProbeShape("root", &log), nullptr, CVector(), CAngle());
  CCoordinates* a = Node("a", log, false);
  a->AddHead(Node("a1", log, false));
  root.AddHead(a);
  root.AddHead(Node("b", log, false));  // visited b, then a
  RecordingEye eye;
  root.Render(&eye);
  EXPECT_EQ(log.events, (Events{"draw b", "draw a1", "draw a", "draw root"}));
}

TEST(Render, OneEyeClonePerChildAndOneForTheNodeItself) {
  ProbeLog log;
  CCoordinates root;  // no shape: still pays for its clone
  root.AddHead(Node("a", log));
  root.AddHead(Node("b", log));
  int clones = 0;
  CountingEye eye(&clones);
  root.Render(&eye);
  // The root makes one clone for each of its two children and one for itself, and each leaf makes
  // one for itself: 3 + 2 = 5.
  EXPECT_EQ(clones, 5);
}

TEST(Render, CarriesTheEyeIntoEachNodesFrame) {
  ProbeLog log;
  CCoordinates root;  // its fixed transform sits at the origin: nothing changes below it
  auto* turned = new CCoordinates("turned", new ProbeShape("turned", &log), new CTransform(),
                                  CVector(), CAngle(0, 90, 0));
  auto* bare = new CCoordinates("bare", new ProbeShape("bare", &log), nullptr, CVector(), CAngle());
  turned->AddHead(bare);
  root.AddHead(turned);
  RecordingEye eye;
  eye.placement.position = {0, 0, -500};
  root.Render(&eye);
  ASSERT_EQ(log.placements.size(), 2u);
  // The eye starts 500 behind the origin, looking along z. Seen from a node turned by 90 degrees
  // it stands at x = 500 with an angle of 0 - 90 = -90.
  for (const CTransform& seen : log.placements) {  // bare keeps what turned handed down
    EXPECT_NEAR(seen.position.x, 500.0, 1e-4);
    EXPECT_NEAR(seen.position.y, 0.0, 1e-9);
    EXPECT_NEAR(seen.position.z, 0.0, 1e-4);
    EXPECT_EQ(seen.angle.y, -90.0);
  }
  // The walk changed clones alone, so the eye passed in is where it was and can be used for the
  // next frame.
  EXPECT_EQ(eye.placement.position.z, -500.0);
  EXPECT_EQ(eye.placement.angle.y, 0.0);
}

TEST(Render, SubtreeWithoutShapesEmitsNothing) {
  CCoordinates root;
  root.AddHead(new CCoordinates());
  root.GetFirstChild()->AddHead(new CCoordinates());
  RecordingEye eye;
  root.Render(&eye);
  // Clones of the recording eye share its log, so this covers whatever they would have drawn as
  // well.
  EXPECT_TRUE(eye.log->empty());
}

// The root and its child both have shapes, and neither is drawn: a failed clone skips that part of
// the walk without a crash.
TEST(Render, WithoutMemoryForAnEyeCloneDrawsNothing) {
  ProbeLog log;
  CCoordinates root("root", new ProbeShape("root", &log), nullptr, CVector(), CAngle());
  root.AddHead(Node("a", log));
  UnclonableEye eye;
  root.Render(&eye);
  EXPECT_TRUE(log.events.empty());
}

}  // namespace
