/*
 * Builds the tree of nodes under sceneRoot that a frame later steps and renders. BuildScene picks
 * one of two models from the settings; each model draws its kinds at random through DrawKind and
 * gets its nodes from NewNode. Settings must be loaded before BuildScene, since the kind tables
 * point at the live values. The order of the rand() calls decides which scene a given seed
 * produces.
 */
#include "saver/scene_assembly.h"

#include <cstddef>
#include <new>

#include "eye/eye_sdk3.h"
#include "motion/come_on_transform.h"
#include "motion/jump_transform.h"
#include "motion/rotate_transform.h"
#include "saver/settings.h"
#include "saver/stereo_plane_pair.h"
#include "shapes/shape_ball.h"
#include "shapes/shape_grid.h"
#include "shapes/shape_point.h"
#include "shapes/shape_star.h"
#include "win16/crt/crt.h"
#include "win16/kernel/kernel.h"

// Static construction in this order: the root (its destruction registered at exit),
// then the eye's point buffer. Both live in this one file to keep that order.
CCoordinates sceneRoot;

namespace {

[[maybe_unused]] const bool pointBufferReady = (CEyeSDK3::AllocatePointBuffer(), true);

constexpr char kTooManyStars[] = "Too Many Stars";
constexpr int kKindModulus = 5;

// One degree per update, so a full turn takes 360 updates.
constexpr CAngle kFloorStep(0.0, -1.0, 0.0);
constexpr CVector kFloorPosition(5.0, 0.0, 5.0);
constexpr CVector kLeapStart(0.0, 50.0, 0.0);
constexpr CVector kLeapVelocityRange(5.0, 7.0, 5.0);
// With leaps starting upward at 2 to 9 per step, this pull halts the rise after about 20 to 90
// updates.
constexpr CVector kGravity(0.0, -0.1, 0.0);
constexpr double kRollingRadius = 30.0;  // of the leap, of a ball, and the size of a star
constexpr double kFloorHalfSize = 500.0;
constexpr CAngle kSpinStep(0.0, 0.0, -5.0);
constexpr int kBallFactorModulus = 13;
constexpr double kFlingStarSize = 50.0;
constexpr int16_t kCompanionDepth = 30000;
constexpr int16_t kCompanionSpread = 10000;
constexpr int16_t kCompanionSpeed = -200;

CCoordinates* NewNode() {
  CCoordinates* node = new (std::nothrow) CCoordinates();
  // FatalAppExit ends the program, so callers use the node unchecked.
  if (!node) FatalAppExit(0, kTooManyStars);
  return node;
}

// A ball of radius a * b: both factors are drawn only once its memory is there.
CShape* NewComeOnBall() {
  // The class's own allocation, which its deletion gives back to.
  void* memory = CShapeBall::operator new(sizeof(CShapeBall), std::nothrow);
  if (!memory) return nullptr;
  // Each factor is 1 to 13, so the radius runs from 1 to 169; draws of 15 and 4 give 3 * 5 = 15.
  const int a = crt::rand() % kBallFactorModulus + 1;
  const int b = crt::rand() % kBallFactorModulus + 1;
  return new (memory) CShapeBall(static_cast<double>(static_cast<int16_t>(a * b)));
}

CShape* NewRollingBall() { return new (std::nothrow) CShapeBall(kRollingRadius); }
CShape* NewRollingStar() { return new (std::nothrow) CShapeStar(kRollingRadius); }
CShape* NewComeOnStar() { return new (std::nothrow) CShapeStar(kFlingStarSize); }
CShape* NewComeOnPoint() { return new (std::nothrow) CShapePoint(); }

// One kind of object per residue of the kind draw; residues beyond the table make nothing.
struct ObjectKind {
  // A pointer, so the setting is read at draw time, after loading, not when the table is built.
  const int16_t* allowed;
  const char* name;
  CShape* (*newShape)();
};

constexpr ObjectKind kRollingKinds[] = {
    {&settings::solidStar, "Rolling Ball", NewRollingBall},
    {&settings::flatStar, "Rolling Star", NewRollingStar},
};

constexpr ObjectKind kFlingKinds[] = {
    {&settings::solidStar, "Come On Ball", NewComeOnBall},
    {&settings::flatStar, "Come On Star", NewComeOnStar},
    {&settings::pointStar, "Come On Point Star", NewComeOnPoint},
};

// The kind of the next object: draws until an allowed kind comes up.
template <std::size_t N>
const ObjectKind& DrawKind(const ObjectKind (&kinds)[N]) {
  // Ends only if some kind is allowed, which the callers check first. With flat stars alone, only
  // residue 1 is accepted and 0, 2, 3 and 4 are drawn again.
  for (;;) {
    const int k = crt::rand() % kKindModulus;
    if (k < static_cast<int>(N) && *kinds[k].allowed) return kinds[k];
  }
}

void MakeLeapingObject(CCoordinates* floor, const ObjectKind& kind) {
  CCoordinates* jump = NewNode();
  jump->SetName("Jump Ball");
  jump->SetTransform(new (std::nothrow) CJumpTransform(kLeapStart, kLeapVelocityRange, kGravity,
                                                       kRollingRadius, kFloorHalfSize));
  floor->AddHead(jump);
  CShape* shape = kind.newShape();
  CTransform* spin = new (std::nothrow) CRotateTransform(kSpinStep);
  // The spin sits on a child node, so it turns the shape without disturbing the heading that the
  // leap sets.
  jump->AddHead(new (std::nothrow) CCoordinates(kind.name, shape, spin, CVector(), CAngle()));
}

}  // namespace

void BuildScene(int16_t count) {
  sceneRoot.SetName("Root Coordinates");
  // The rolling plane wins when both models are set; with neither, the root gets no model.
  if (settings::rollingPlane) {
    sceneRoot.AddHead(BuildRollingPlane(count));
  } else if (settings::flingStars) {
    CCoordinates* model = BuildFlingStars(count);
    if (model) sceneRoot.AddHead(model);
  }
}

CCoordinates* BuildRollingPlane(int16_t count) {
  CCoordinates* top = NewNode();
  top->SetName("StereoPlane");
  top->SetTransform(nullptr);
  CCoordinates* floor = NewNode();
  floor->SetShape(new (std::nothrow) CShapeGrid());
  floor->SetName("RootGrid");
  floor->SetTransform(new (std::nothrow) CRotateTransform(kFloorStep));
  floor->SetPosition(kFloorPosition);
  // Leaping objects hang under the floor too, so their positions are in its turning frame.
  top->AddHead(floor);
  floor->AddHead(new (std::nothrow) CStereoPlanePair());
  // Without an allowed kind DrawKind would loop forever; point stars do not count, as this model's
  // table lacks them.
  if (!settings::solidStar && !settings::flatStar) return top;
  for (int16_t made = 0; made < count; ++made) MakeLeapingObject(floor, DrawKind(kRollingKinds));
  return top;
}

CCoordinates* BuildFlingStars(int16_t count) {
  // Returning here also keeps DrawKind from looping forever.
  if (!settings::solidStar && !settings::flatStar && !settings::pointStar) return nullptr;
  CCoordinates* top = NewNode();
  top->SetName("Vesko");
  for (int16_t made = 0; made < count; ++made) {
    const ObjectKind& kind = DrawKind(kFlingKinds);
    CCoordinates* node = NewNode();
    CShape* shape = kind.newShape();
    node->SetShape(shape);
    node->SetName(kind.name);
    node->SetTransform(new (std::nothrow) CComeOnTransform());
    top->AddHead(node);
    // Each object brings a companion point, so a count of 3 puts 6 nodes under top; zero or less
    // leaves it empty.
    top->AddHead(BuildCompanionPoint());
  }
  return top;
}

CCoordinates* BuildCompanionPoint() {
  CCoordinates* node = NewNode();
  node->SetShape(new (std::nothrow) CShapePoint());
  node->SetName("Come On CShapePoint");
  node->SetTransform(
      new (std::nothrow) CComeOnTransform(kCompanionDepth, kCompanionSpread, kCompanionSpeed));
  return node;
}
