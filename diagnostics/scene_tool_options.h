// The command line of nightfog-scene.
#pragma once

#include <cstdint>
#include <optional>

struct SceneToolOptions {
  int16_t rollingPlane = 0;
  int16_t flingStars = 1;
  int16_t stars = 3;
  int16_t solidStar = 0;
  int16_t flatStar = 1;
  int16_t pointStar = 1;
  int16_t width = 640;
  int16_t height = 480;
  long frames = 10;
  bool tree = false;

  // Empty when an argument is unknown, missing or out of range.
  static std::optional<SceneToolOptions> Parse(int argc, const char* const* argv);
};

extern const char kSceneToolUsage[];
