#include "diagnostics/scene_tool_options.h"

#include <charconv>
#include <cstring>
#include <string_view>

const char kSceneToolUsage[] =
    "usage: nightfog-scene [--model fling|rolling|none] [--stars N] [--solid 0|1]\n"
    "                      [--flat 0|1] [--point 0|1] [--size WxH] [--frames N] [--tree]\n";

namespace {

// The eye is 4 pixels wider and higher than the client area, and 16-bit.
constexpr long kLargestSide = INT16_MAX - 4;

bool ParseNumber(std::string_view text, long low, long high, long& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && value >= low && value <= high;
}

bool ParseSwitch(std::string_view text, int16_t& value) {
  long number = 0;
  if (!ParseNumber(text, 0, 1, number)) return false;
  value = static_cast<int16_t>(number);
  return true;
}

bool ParseModel(std::string_view text, SceneToolOptions& options) {
  struct Model {
    const char* name;
    int16_t rollingPlane;
    int16_t flingStars;
  };
  static constexpr Model kModels[] = {{"fling", 0, 1}, {"rolling", 1, 0}, {"none", 0, 0}};
  for (const Model& model : kModels) {
    if (text == model.name) {
      options.rollingPlane = model.rollingPlane;
      options.flingStars = model.flingStars;
      return true;
    }
  }
  return false;
}

bool ParseSize(std::string_view text, SceneToolOptions& options) {
  const size_t by = text.find('x');
  if (by == std::string_view::npos) return false;
  long width = 0;
  long height = 0;
  if (!ParseNumber(text.substr(0, by), 1, kLargestSide, width) ||
      !ParseNumber(text.substr(by + 1), 1, kLargestSide, height)) {
    return false;
  }
  options.width = static_cast<int16_t>(width);
  options.height = static_cast<int16_t>(height);
  return true;
}

bool ParseValue(std::string_view option, std::string_view value, SceneToolOptions& options) {
  long number = 0;
  if (option == "--model") return ParseModel(value, options);
  if (option == "--stars") {
    if (!ParseNumber(value, INT16_MIN, INT16_MAX, number)) return false;
    options.stars = static_cast<int16_t>(number);
    return true;
  }
  if (option == "--solid") return ParseSwitch(value, options.solidStar);
  if (option == "--flat") return ParseSwitch(value, options.flatStar);
  if (option == "--point") return ParseSwitch(value, options.pointStar);
  if (option == "--size") return ParseSize(value, options);
  if (option == "--frames") return ParseNumber(value, 0, INT32_MAX, options.frames);
  return false;
}

}  // namespace

std::optional<SceneToolOptions> SceneToolOptions::Parse(int argc, const char* const* argv) {
  SceneToolOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--tree") {
      options.tree = true;
      continue;
    }
    if (i + 1 >= argc || !ParseValue(option, argv[i + 1], options)) return std::nullopt;
    ++i;
  }
  return options;
}
