// The virtual camera: a placement in the frame of the node being drawn, a fixed field
// of view and the size of the drawing area. Project maps a scene point to pixel
// offsets from the centre of the screen (x to the right, y upwards).
#pragma once

#include <cstdint>

#include "geometry/trigonometry.h"
#include "geometry/vector.h"
#include "motion/transform.h"
#include "scene/scene_object.h"

// Points projected by every CEyeSDK3 and its clones; the power meter reads and clears it.
extern uint32_t projectionCount;

class CEye : public CRenderObject {
 public:
  static constexpr double kFieldOfView = 0.6108652277777777;  // 35 degrees, in radians

  CEye();

  short TypeFlag() const override;
  ~CEye() override = default;
  virtual CEye* Clone() const;
  virtual CVector Project(const CVector& point);
  // Recording of projected points; nothing in the plain eye.
  virtual void MoveTo(const CVector& projected);
  virtual void LineTo(const CVector& projected);
  virtual void PutPoint(const CVector& projected);
  virtual void PolyLine(const CVector* projected, short count);

  // What the shapes call, with points in their node's frame.
  void MoveTo3D(const CVector& point);
  void LineTo3D(const CVector& point);
  void PutPoint3D(const CVector& point);
  void PolyLine3D(const CVector* points, short count);

  CVector pen;
  CTransform placement;
  double fov;
  double tanFov;
  int16_t width;
  int16_t height;

 protected:
  // The point in eye coordinates: its depth along the line of sight is z.
  CVector ToEyeCoordinates(const CVector& point) const;
  // Perspective division of a point in eye coordinates.
  CVector Perspective(const CVector& eyePoint) const;

 private:
  // Every point a shape emits is seen with the same placement: the sines and cosines
  // of its reverse rotation are kept.
  TrigonometryCache reverseTrigonometry;
};

// Inline: every projected point passes through these.
inline CVector CEye::ToEyeCoordinates(const CVector& point) const {
  CVector difference = point - placement.position;
  const CAngle reverse = -placement.angle;
  return difference.RotateReverse(reverseTrigonometry.Of(reverse));
}

inline CVector CEye::Perspective(const CVector& eyePoint) const {
  const CVector onScreen = eyePoint / eyePoint.z;
  const double w = width;
  const CVector scaled = onScreen * w;
  return scaled / tanFov;
}
