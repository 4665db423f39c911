// The placement of a coordinate frame inside its parent's frame, and the hook through
// which the frame moves: SetTime and AddTime run the virtual Update of a motion.
#pragma once

#include "geometry/angle.h"
#include "geometry/trigonometry.h"
#include "geometry/vector.h"
#include "scene/scene_object.h"

class CCoordinates;

class CTransform : public CSceneObject {
 public:
  double parameter;
  double time;
  CVector position;
  CAngle angle;  // degrees, turned x first, then y, then z
  CCoordinates* owner;  // recorded, never read, not owned

  CTransform();
  explicit CTransform(CCoordinates* ownerNode);
  CTransform(const CVector& startPosition, const CAngle& startAngle);
  CTransform(const CTransform& other) = default;
  // Copies the five base fields; the target keeps its class and its own fields.
  CTransform& operator=(const CTransform& other) = default;

  short TypeFlag() const override;
  ~CTransform() override = default;
  virtual CTransform* Clone() const;
  virtual void SetTime(double newTime);
  virtual void AddTime(double step);
  virtual void Update();
  virtual void Reset(short unused);
  virtual CVector* SetPosition(const CVector& newPosition);
  virtual CVector* GetPosition();
  virtual CAngle* SetAngle(const CAngle& newAngle);
  virtual CAngle* GetAngle();
  // This placement expressed in the frame of the other.
  virtual CTransform RelativeTo(const CTransform& other) const;
  // The same, given the trigonometry of the other's negated angle.
  CTransform RelativeTo(const CTransform& other, const AngleTrigonometry& otherReverse) const;
  virtual CTransform operator+(const CTransform& other) const;
  virtual CTransform operator+() const;
  virtual CTransform operator-(const CTransform& other) const;
  virtual CTransform operator-() const;
  virtual CTransform operator+=(const CTransform& other);
  virtual CTransform operator-=(const CTransform& other);
};
