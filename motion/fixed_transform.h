// The motionless placement every node receives at construction. Its AddTime does not
// advance: it purges the nodes parked for disposal instead.
#pragma once

#include "motion/transform.h"

class CFixedTransform : public CTransform {
 public:
  CFixedTransform() = default;
  explicit CFixedTransform(CCoordinates* ownerNode) : CTransform(ownerNode) {}

  ~CFixedTransform() override = default;
  CTransform* Clone() const override;
  void AddTime(double step) override;
};
