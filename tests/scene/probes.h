// Shapes and transforms that write what happens to them into one shared log.
#pragma once

#include <string>
#include <vector>

#include "eye/eye.h"
#include "motion/transform.h"
#include "shapes/shape.h"

// Has to outlive the probes that point to it, since they write to it even from their destructors.
struct ProbeLog {
  std::vector<std::string> events;
  std::vector<CTransform> placements;  // the eye placement each drawn shape received
};

class ProbeShape : public CShape {
 public:
  ProbeShape(std::string shapeName, ProbeLog* probeLog) : name(std::move(shapeName)), log(probeLog) {}
  ~ProbeShape() override { log->events.push_back("~" + name); }
  void Draw(CEye* eye) const override {
    log->events.push_back("draw " + name);
    // Stored together with the draw event, so placements[n] belongs to the n-th draw in the log.
    log->placements.push_back(eye->placement);
  }

  std::string name;
  ProbeLog* log;
};

class ProbeTransform : public CTransform {
 public:
  ProbeTransform(std::string transformName, ProbeLog* probeLog)
      : name(std::move(transformName)), log(probeLog) {}
  ~ProbeTransform() override { log->events.push_back("~" + name); }
  // Just records the step and moves nothing, so a probe stays where it was placed.
  void Update() override { log->events.push_back("step " + name); }
  CVector* SetPosition(const CVector& p) override {
    // Logged before passing on to the base class, so a test can tell a virtual call from a
    // position written directly.
    log->events.push_back("virtual SetPosition " + name);
    return CTransform::SetPosition(p);
  }

  std::string name;
  ProbeLog* log;
};
