#include "diagnostics/scene_tool_options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

namespace {

constexpr int kFirstOptionCode = 256;  // above every character getopt may return

// The largest screen side of the saver: sides past 32765 wrap the frame rectangle
// around, in the tool exactly as in the saver.
constexpr long kLargestSide = INT16_MAX;

struct Range {
  long low, high;
};
constexpr Range kStarsRange{INT16_MIN, INT16_MAX};
constexpr Range kSwitchRange{0, 1};
constexpr Range kSideRange{1, kLargestSide};
constexpr Range kFramesRange{0, INT32_MAX};

std::string Span(Range range) { return std::to_string(range.low) + " to " + std::to_string(range.high); }
std::string WholeNumber(Range range) { return "a whole number from " + Span(range); }

bool ParseNumber(std::string_view text, Range range, long& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && value >= range.low && value <= range.high;
}

struct Model {
  const char* name;
  int16_t rollingPlane;
  int16_t flingStars;
};
constexpr Model kModels[] = {{"fling", 0, 1}, {"rolling", 1, 0}, {"both", 1, 1}, {"none", 0, 0}};

bool TakeModel(SceneToolOptions& o, std::string_view text, std::string* allowed) {
  for (const Model& model : kModels) {
    if (text == model.name) {
      o.rollingPlane = model.rollingPlane;
      o.flingStars = model.flingStars;
      return true;
    }
  }
  *allowed = "";
  for (const Model& model : kModels) {
    if (!allowed->empty()) allowed->append(&model == std::end(kModels) - 1 ? " or " : ", ");
    allowed->append(model.name);
  }
  return false;
}

std::string ShownModel(const SceneToolOptions& o) {
  for (const Model& model : kModels) {
    if ((o.rollingPlane != 0) == (model.rollingPlane != 0) && (o.flingStars != 0) == (model.flingStars != 0)) {
      return model.name;
    }
  }
  return "";
}

bool TakeStars(SceneToolOptions& o, std::string_view text, std::string* allowed) {
  long number = 0;
  if (!ParseNumber(text, kStarsRange, number)) {
    *allowed = WholeNumber(kStarsRange);
    return false;
  }
  o.stars = static_cast<int16_t>(number);
  return true;
}

// The three object switches differ only in the setting they set.
template <int16_t SceneToolOptions::*kSwitch>
bool TakeSwitch(SceneToolOptions& o, std::string_view text, std::string* allowed) {
  long number = 0;
  if (!ParseNumber(text, kSwitchRange, number)) {
    *allowed = "0 or 1";
    return false;
  }
  o.*kSwitch = static_cast<int16_t>(number);
  return true;
}

template <int16_t SceneToolOptions::*kSwitch>
std::string ShownSwitch(const SceneToolOptions& o) {
  return std::to_string(o.*kSwitch);
}

bool TakeSize(SceneToolOptions& o, std::string_view text, std::string* allowed) {
  const size_t by = text.find('x');
  long width = 0;
  long height = 0;
  if (by == std::string_view::npos || !ParseNumber(text.substr(0, by), kSideRange, width) ||
      !ParseNumber(text.substr(by + 1), kSideRange, height)) {
    *allowed = "WxH, each side " + WholeNumber(kSideRange);
    return false;
  }
  o.width = static_cast<int16_t>(width);
  o.height = static_cast<int16_t>(height);
  return true;
}

std::string ShownSize(const SceneToolOptions& o) {
  return std::to_string(o.width) + "x" + std::to_string(o.height);
}

bool TakeFrames(SceneToolOptions& o, std::string_view text, std::string* allowed) {
  if (!ParseNumber(text, kFramesRange, o.frames)) {
    *allowed = WholeNumber(kFramesRange);
    return false;
  }
  return true;
}

std::string ShownFrames(const SceneToolOptions& o) { return std::to_string(o.frames); }

template <bool SceneToolOptions::*kFlag>
bool TakeFlag(SceneToolOptions& o, std::string_view, std::string*) {
  o.*kFlag = true;
  return true;
}

// getopt answers a one-letter spelling with the letter: the code of its long form.
int CodeOfLetter(int code) {
  const std::vector<SceneToolOption>& table = SceneToolOptionTable();
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].letter != 0 && table[i].letter == code) return kFirstOptionCode + static_cast<int>(i);
  }
  return code;
}

const SceneToolOption* Find(std::string_view name) {
  for (const SceneToolOption& option : SceneToolOptionTable()) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// "--stars=5" -> "stars".
std::string_view NameOf(std::string_view word) {
  word.remove_prefix(std::min(word.find_first_not_of('-'), word.size()));
  return word.substr(0, word.find('='));
}

// Why getopt refused a word: an option it does not know, a prefix of several, or a
// flag given a value.
std::string Refusal(std::string_view word) {
  const std::string_view name = NameOf(word);
  std::vector<std::string> candidates;
  for (const SceneToolOption& option : SceneToolOptionTable()) {
    const bool exact = name == option.name;
    if (exact) candidates.clear();
    if (exact || (!name.empty() && std::string_view(option.name).starts_with(name))) {
      candidates.push_back(std::string("--") + option.name);
    }
    if (exact) break;
  }
  const SceneToolOption* flag = candidates.size() == 1 ? Find(candidates[0].substr(2)) : nullptr;
  if (flag != nullptr && flag->argument == nullptr && word.find('=') != std::string_view::npos) {
    return "option '--" + std::string(flag->name) + "' takes no value";
  }
  if (candidates.size() > 1) {
    std::string list;
    for (const std::string& candidate : candidates) list += (list.empty() ? "" : ", ") + candidate;
    return "ambiguous option '" + std::string(word.substr(0, word.find('='))) + "' (" + list + ")";
  }
  return "unknown option '" + std::string(word.substr(0, word.find('='))) + "'";
}

}  // namespace

const std::vector<SceneToolOption>& SceneToolOptionTable() {
  using O = SceneToolOptions;
  static const std::vector<SceneToolOption> table = {
      {"model", 0, "fling|rolling|both|none",
       "the model: \"Fling Stars\", \"Rolling Plane\", both switched on (as a hand-edited "
       "control.ini may have them: \"Rolling Plane\" is built and the eye keeps the \"Fling "
       "Stars\" placement) or none (an empty scene)",
       TakeModel, ShownModel},
      {"stars", 0, "N", "\"Stars\", the number of objects, " + Span(kStarsRange) + "; 0 or less makes none", TakeStars,
       [](const O& o) { return std::to_string(o.stars); }},
      {"solid", 0, "0|1", "\"Solid Star\": balls", TakeSwitch<&O::solidStar>,
       ShownSwitch<&O::solidStar>},
      {"flat", 0, "0|1", "\"Flat Star\": five-pointed stars", TakeSwitch<&O::flatStar>,
       ShownSwitch<&O::flatStar>},
      {"point", 0, "0|1", "\"Point Star\": point stars (\"Fling Stars\" only)",
       TakeSwitch<&O::pointStar>, ShownSwitch<&O::pointStar>},
      {"size", 0, "WxH",
       "the client area the frames are drawn for, each side " + Span(kSideRange) +
           "; the frames go to the trace and nowhere else, so a size costs no memory (a "
           "headless nightfog screen costs about 12 bytes a pixel)",
       TakeSize, ShownSize},
      {"frames", 0, "N", "how many frames to print, " + Span(kFramesRange), TakeFrames, ShownFrames},
      {"tree", 0, nullptr, "print the scene tree instead of frames, one node a line", TakeFlag<&O::tree>,
       nullptr},
      {"help", 'h', nullptr, "print this help and end", TakeFlag<&O::help>, nullptr},
      {"version", 0, nullptr, "print the version and end", TakeFlag<&O::version>, nullptr},
  };
  return table;
}

bool ParseSceneToolOptions(int argc, char** argv, SceneToolOptions* options, std::string* error) {
  const std::vector<SceneToolOption>& table = SceneToolOptionTable();
  std::vector<option> longOptions;
  // "+": stop at the first word that is no option, which is then refused; ":": tell a
  // missing value from an unknown option.
  std::string letters = "+:";
  for (size_t i = 0; i < table.size(); ++i) {
    longOptions.push_back({table[i].name, table[i].argument ? required_argument : no_argument,
                           nullptr, kFirstOptionCode + static_cast<int>(i)});
    if (table[i].letter != 0) letters += std::string(1, table[i].letter) + (table[i].argument ? ":" : "");
  }
  longOptions.push_back({});
  auto fail = [&](const std::string& message) {
    *error = std::string(kSceneToolName) + ": " + message;
    return false;
  };
  opterr = 0;  // the messages are ours
  optind = 0;  // a fresh scan, also when called twice
  for (int code; (code = getopt_long_only(argc, argv, letters.c_str(), longOptions.data(), nullptr)) != -1;) {
    code = CodeOfLetter(code);
    if (code == '?') return fail(Refusal(argv[optind - 1]));
    if (code == ':') {
      const SceneToolOption& wanting = table[static_cast<size_t>(optopt - kFirstOptionCode)];
      return fail("option '--" + std::string(wanting.name) + "' needs a value: " + wanting.argument);
    }
    const SceneToolOption& taken = table[static_cast<size_t>(code - kFirstOptionCode)];
    std::string allowed;
    const std::string_view argument = optarg != nullptr ? optarg : "";
    if (!taken.take(*options, argument, &allowed)) {
      return fail("--" + std::string(taken.name) + " " + std::string(argument) + ": expected " +
                  allowed);
    }
  }
  if (optind < argc) return fail(std::string("unexpected argument '") + argv[optind] + "'");
  return true;
}
