// The command line of nightfog-scene. Its options are one table, which the parser (the
// launcher's word splitting, so that both programs take the same spellings), the usage
// and --help (scene_tool_help.h) and the man page's test all read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "saver/settings.h"

inline constexpr char kSceneToolName[] = "nightfog-scene";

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
  bool help = false;
  bool version = false;
};

struct SceneToolOption {
  const char* name;      // "size", spelled as win16/launcher/option_table.h says
  char letter;           // a one-letter spelling ('h' for -h); 0 for none
  const char* argument;  // "WxH"; null for a flag
  std::string help;
  // Takes the argument (empty for a flag); false, with what it accepts in *allowed,
  // when the argument is not one it accepts.
  bool (*take)(SceneToolOptions& options, std::string_view argument, std::string* allowed);
  // The value that the options hold, as the argument would give it; null where --help
  // shows no default.
  std::string (*shown)(const SceneToolOptions& options);
  bool onOff = false;  // a switch: alone 1, as --no-NAME 0 (its argument is "0|1")
};

const std::vector<SceneToolOption>& SceneToolOptionTable();

// False with a one-line message naming the word when an option is unknown, lacks its
// value or has a value it does not take, or a word is not an option.
bool ParseSceneToolOptions(int argc, char** argv, SceneToolOptions* options, std::string* error);
