/*
 * Builds an eye for the frame, runs the scene through it and deletes it, keeping frameEye null
 * between calls.
 */
#include "saver/frame.h"

#include <new>

#include "saver/scene_assembly.h"
#include "saver/settings.h"
#include "win16/gdi/gdi.h"

CEyeSDK3* frameEye = nullptr;

namespace {

constexpr double kTimeStep = 0.1;
constexpr CVector kFlingEyePosition(0.0, 0.0, -500.0);
constexpr CAngle kFlingEyeAngle(0.0, 0.0, 0.0);

}  // namespace

void DrawFrameWithin(HDC dc, short left, short top, short right, short bottom) {
  const int16_t width = static_cast<int16_t>(right - left);
  const int16_t height = static_cast<int16_t>(bottom - top);
  // A failed allocation also skips AddTime, so the scene does not advance.
  frameEye = new (std::nothrow) CEyeSDK3(dc, width, height);
  // Without an eye there is nothing to draw with: the previous frame stays.
  if (!frameEye) return;
  if (settings::flingStars) {
    frameEye->placement.position = kFlingEyePosition;
    frameEye->placement.angle = kFlingEyeAngle;
  }
  sceneRoot.AddTime(kTimeStep);
  sceneRoot.Render(frameEye);
  // Clears with the pen and brush the caller selected; it must precede Flash, or it would cover
  // the replayed shapes.
  Rectangle(dc, left, top, right, bottom);
  frameEye->Flash();
  delete frameEye;
  frameEye = nullptr;
}
