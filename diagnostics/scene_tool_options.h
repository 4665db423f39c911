// The command line of nightfog-scene.
#pragma once

#include <cstdint>
#include <optional>

#include "saver/settings.h"

// Unless the command line says otherwise, the saver's own defaults.
struct SceneToolOptions {
  int16_t rollingPlane = settings::rollingPlane;
  int16_t flingStars = settings::flingStars;
  int16_t stars = settings::stars;
  int16_t solidStar = settings::solidStar;
  int16_t flatStar = settings::flatStar;
  int16_t pointStar = settings::pointStar;
  int16_t width = 640;
  int16_t height = 480;
  long frames = 10;
  bool tree = false;

  // Empty when an argument is unknown, missing or out of range.
  static std::optional<SceneToolOptions> Parse(int argc, const char* const* argv);
};

extern const char kSceneToolUsage[];
