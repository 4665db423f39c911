// An eye that projects nothing and logs what a shape emits, in the shape's own
// coordinates. Its clones write to the same log.
#pragma once

#include <memory>
#include <vector>

#include "eye/eye.h"

struct EyeCall {
  char kind;  // 'M'ove, 'L'ine or 'P'ixel
  CVector point;
};

class RecordingEye : public CEye {
 public:
  RecordingEye() : log(std::make_shared<std::vector<EyeCall>>()) {}

  CEye* Clone() const override { return new RecordingEye(*this); }
  CVector Project(const CVector& point) override { return point; }
  void MoveTo(const CVector& p) override { log->push_back({'M', p}); }
  void LineTo(const CVector& p) override { log->push_back({'L', p}); }
  void PutPoint(const CVector& p) override { log->push_back({'P', p}); }

  std::shared_ptr<std::vector<EyeCall>> log;
};
