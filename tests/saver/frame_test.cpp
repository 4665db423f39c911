#include <string>

#include <gtest/gtest.h>

#include "eye/eye_sdk3.h"
#include "saver/frame.h"
#include "saver/scene_assembly.h"
#include "saver/settings.h"
#include "shapes/shape_point.h"
#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/trace.h"

namespace {

// Moves its node 10 units along x on every step.
class Slide : public CTransform {
 public:
  void Update() override { position.x = position.x + 10.0; }
};

class Frame : public testing::Test {
 protected:
  void SetUp() override {
    dc = win16::CreateTraceDC(&trace);
    point = new CCoordinates("probe", new CShapePoint(), new Slide(), CVector(), CAngle());
    sceneRoot.AddHead(point);
  }
  void TearDown() override {
    delete point->Detach();
    DeleteDC(dc);
    settings::flingStars = 1;
  }
  // One frame for a 640 x 480 client area.
  std::string Draw() {
    trace.Clear();
    DrawFrameWithin(dc, -2, -2, 642, 482);
    return trace.Text();
  }

  win16::StringTrace trace;
  HDC dc = 0;
  CCoordinates* point = nullptr;
};

TEST(FrameStartUp, RootAndPointBufferExistBeforeTheSceneIsBuilt) {
  EXPECT_STREQ(sceneRoot.GetName(), "CCoordinates");
  EXPECT_EQ(sceneRoot.GetFirstChild(), nullptr);
  EXPECT_NE(CEyeSDK3::pointBuffer, nullptr);
}

TEST_F(Frame, FlingStarsEyeLooksDownZFromMinus500AfterOneStep) {
  projectionCount = 0;
  // The step comes first: the point has moved by 10 when it is drawn, 10 / 500 of the
  // 644-pixel eye's half field of view.
  EXPECT_EQ(Draw(), "Rectangle -2 -2 642 482\nSetPixel 340 242 FFFFFF\n");
  EXPECT_EQ(projectionCount, 1u);
  EXPECT_EQ(frameEye, nullptr);
  EXPECT_EQ(Draw(), "Rectangle -2 -2 642 482\nSetPixel 358 242 FFFFFF\n");
}

TEST_F(Frame, OtherModelsKeepTheEyesOwnPlacement) {
  settings::flingStars = 0;
  point->SetPosition(CVector(-10, 0, 0));  // back at the origin after the step
  EXPECT_EQ(Draw(), "Rectangle -2 -2 642 482\nSetPixel 319 241 FFFFFF\n");
}

}  // namespace
