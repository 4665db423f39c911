/*
 * Defines the options of the scene tool as one table and parses a command line against it. Each
 * row carries a function that checks and stores its argument and, where a default is shown, one
 * that turns the stored value back into text. The parser translates the rows for the launcher's
 * word splitter, then hands each option found to the function of its row. The ranges feed both the
 * checks and the messages, so the two cannot disagree.
 */
#include "diagnostics/scene_tool_options.h"

#include <strings.h>

#include <cstdint>
#include <iterator>

#include "win16/crt/whole_number.h"
#include "win16/launcher/option_table.h"

namespace {

// The largest screen side of the saver: sides past 32765 wrap the frame rectangle
// around, in the tool exactly as in the saver.
constexpr long kLargestSide = INT16_MAX;

// Both ends are meant as allowed values: they are passed to the number parser as its limits and
// printed as "low to high".
struct Range {
  long low, high;
};
constexpr Range kStarsRange{INT16_MIN, INT16_MAX};
constexpr Range kSwitchRange{0, 1};
constexpr Range kSideRange{1, kLargestSide};
// The upper end is that of 32 bits, so it fits a long on platforms where long is no wider.
constexpr Range kFramesRange{0, INT32_MAX};

std::string Span(Range range) { return std::to_string(range.low) + " to " + std::to_string(range.high); }
std::string WholeNumber(Range range) { return "a whole number from " + Span(range); }

bool ParseNumber(std::string_view text, Range range, long& value) {
  return crt::ParseWholeNumber(text, range.low, range.high, &value);
}

struct Model {
  const char* name;
  int16_t rollingPlane;
  int16_t flingStars;
};
// Covers the four on and off combinations of the two settings, which ShownModel relies on to find
// a name for whatever the options hold.
constexpr Model kModels[] = {{"fling", 0, 1}, {"rolling", 1, 0}, {"both", 1, 1}, {"none", 0, 0}};

bool TakeModel(SceneToolOptions& o, std::string_view text, std::string* allowed) {
  for (const Model& model : kModels) {
    // The view is copied into a string because strcasecmp needs a terminated text.
    if (strcasecmp(std::string(text).c_str(), model.name) == 0) {
      o.rollingPlane = model.rollingPlane;
      o.flingStars = model.flingStars;
      return true;
    }
  }
  *allowed = "";
  for (const Model& model : kModels) {
    // The last name is joined with " or ", the others with a comma, which gives "fling, rolling,
    // both or none".
    if (!allowed->empty()) allowed->append(&model == std::end(kModels) - 1 ? " or " : ", ");
    allowed->append(model.name);
  }
  return false;
}

std::string ShownModel(const SceneToolOptions& o) {
  for (const Model& model : kModels) {
    // Compares only zero against nonzero, since a setting may be on with a value other than 1.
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
  // The range check above keeps the number within 16 bits, so the cast loses nothing. Parsing into
  // a local long first leaves the option as it was when the text is refused.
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
  // Splits at the first small x, so "640x480" gives 640 and 480, while "640X480" is refused.
  const size_t by = text.find('x');
  long width = 0;
  long height = 0;
  if (by == std::string_view::npos || !ParseNumber(text.substr(0, by), kSideRange, width) ||
      !ParseNumber(text.substr(by + 1), kSideRange, height)) {
    *allowed = "WxH, each side " + WholeNumber(kSideRange);
    return false;
  }
  // Stored only after both sides have passed, so a bad height does not leave a new width behind.
  o.width = static_cast<int16_t>(width);
  o.height = static_cast<int16_t>(height);
  return true;
}

std::string ShownSize(const SceneToolOptions& o) {
  return std::to_string(o.width) + "x" + std::to_string(o.height);
}

bool TakeFrames(SceneToolOptions& o, std::string_view text, std::string* allowed) {
  // frames is itself a long, so it is parsed in place without a narrowing step.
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

}  // namespace

const std::vector<SceneToolOption>& SceneToolOptionTable() {
  using O = SceneToolOptions;
  // Built on the first call and kept for the rest of the run, so callers may hold the reference.
  // The order of the rows is the order in the usage and the help.
  static const std::vector<SceneToolOption> table = {
      {"model", 0, "fling|rolling|both|none",
       "the model: \"Fling Stars\", \"Rolling Plane\", both switched on (as a hand-edited "
       "control.ini may have them: \"Rolling Plane\" is built and the eye keeps the \"Fling "
       "Stars\" placement) or none (an empty scene)",
       TakeModel, ShownModel},
      {"stars", 0, "N", "\"Stars\", the number of objects, " + Span(kStarsRange) + "; 0 or less makes none", TakeStars,
       [](const O& o) { return std::to_string(o.stars); }},
      {"solid", 0, "0|1", "\"Solid Star\": balls", TakeSwitch<&O::solidStar>,
       ShownSwitch<&O::solidStar>, true},
      {"flat", 0, "0|1", "\"Flat Star\": five-pointed stars", TakeSwitch<&O::flatStar>,
       ShownSwitch<&O::flatStar>, true},
      {"point", 0, "0|1", "\"Point Star\": point stars (\"Fling Stars\" only)",
       TakeSwitch<&O::pointStar>, ShownSwitch<&O::pointStar>, true},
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
  using win16::launcher::OptionValue;
  const std::vector<SceneToolOption>& table = SceneToolOptionTable();
  win16::launcher::OptionTable spellings;
  for (const SceneToolOption& option : table) {
    // onOff has to be tested first: a switch also has an argument text, "0|1", and would otherwise
    // count as an option that requires a value.
    OptionValue value = option.onOff ? OptionValue::Switch
                        : option.argument != nullptr ? OptionValue::Required
                                                     : OptionValue::None;
    // Both lists get one entry for each table row, in table order. The row number of a given
    // option is used below as an index into the table, so skipping or reordering rows here would
    // pair options with the wrong functions.
    spellings.spellings.push_back({option.name, option.letter, value});
    spellings.arguments.push_back(option.argument);
  }
  auto fail = [&](const std::string& message) {
    *error = std::string(kSceneToolName) + ": " + message;
    return false;
  };
  win16::launcher::GivenWords given;
  std::string refusal;
  auto noOrdinaryDashedWords = [](std::string_view) { return false; };
  if (!win16::launcher::SplitOptionWords(spellings, argc, argv, noOrdinaryDashedWords, &given, &refusal)) {
    return fail(refusal);
  }
  for (const win16::launcher::GivenOption& option : given.options) {
    // Options are applied one by one, so a later one overwrites what an earlier one set, and those
    // before a refused one stay stored. A refusal reads like "nightfog-scene: --size 5: expected
    // WxH, each side a whole number from 1 to 32767".
    const SceneToolOption& taken = table[option.row];
    std::string allowed;
    if (!taken.take(*options, option.value, &allowed)) {
      return fail("--" + std::string(taken.name) + " " + option.value + ": expected " + allowed);
    }
  }
  // Checked after the options, so a refused value is reported before a stray word, and only the
  // first stray word is named.
  if (!given.others.empty()) return fail("unexpected argument '" + given.others.front() + "'");
  return true;
}
