#include "win16/launcher/launch_options.h"

#include <charconv>
#include <cstring>

namespace win16::launcher {
namespace {

template <typename Number>
bool ParseNumber(const std::string& text, Number* value) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, *value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool TakeHelp(LaunchOptions& o, const std::string&, std::string*) {
  o.help = true;
  return true;
}

bool TakeHeadless(LaunchOptions& o, const std::string&, std::string*) {
  o.headless = true;
  return true;
}

bool TakeSize(LaunchOptions& o, const std::string& text, std::string* why) {
  size_t x = text.find('x');
  int16_t width = 0, height = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), &width) ||
      !ParseNumber(text.substr(x + 1), &height) || width <= 0 || height <= 0) {
    *why = "expects WIDTHxHEIGHT, such as 800x600";
    return false;
  }
  o.width = width;
  o.height = height;
  return true;
}

bool TakeFrames(LaunchOptions& o, const std::string& text, std::string* why) {
  uint32_t frames = 0;
  if (!ParseNumber(text, &frames) || frames == 0) {
    *why = "expects a number of frames above 0";
    return false;
  }
  o.frames = frames;
  return true;
}

bool TakeUntil(LaunchOptions& o, const std::string& text, std::string* why) {
  uint32_t ms = 0;
  if (!ParseNumber(text, &ms)) {
    *why = "expects a time in milliseconds";
    return false;
  }
  o.untilMs = ms;
  return true;
}

bool TakeTrace(LaunchOptions& o, const std::string& text, std::string*) {
  o.tracePath = text;
  return true;
}

bool TakeSnapshot(LaunchOptions& o, const std::string& text, std::string*) {
  o.snapshotPath = text;
  return true;
}

bool TakeScript(LaunchOptions& o, const std::string& text, std::string*) {
  o.scriptPath = text;
  return true;
}

bool TakeWindowsDirectory(LaunchOptions& o, const std::string& text, std::string*) {
  o.windowsDirectory = text;
  return true;
}

const LauncherOption* Find(const std::string& name) {
  for (const LauncherOption& option : LauncherOptions()) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Single-dash words are the saver's own commands ("-s", "-c") unless the table has them.
bool IsOptionWord(const char* word) {
  return std::strncmp(word, "--", 2) == 0 || (word[0] == '-' && Find(word) != nullptr);
}

}  // namespace

const std::vector<LauncherOption>& LauncherOptions() {
  static const std::vector<LauncherOption> options = {
      {"--help", nullptr, "list the options and end", TakeHelp},
      {"--headless", nullptr, "run on a virtual screen with a virtual clock (no display needed)",
       TakeHeadless},
      {"--size", "WxH", "size of the headless screen (default 640x480)", TakeSize},
      {"--frames", "N", "end the run after the N-th tick of the frame timer (200)", TakeFrames},
      {"--until", "MS", "end the run when the clock reaches MS milliseconds", TakeUntil},
      {"--script", "FILE", "input events at virtual times (see the README)", TakeScript},
      {"--trace", "FILE", "write the GDI trace of the saver window's drawing to FILE", TakeTrace},
      {"--snapshot", "FILE.png", "write the screen at the end of the run to FILE.png",
       TakeSnapshot},
      {"--windir", "DIR", "the Windows directory, where control.ini lives", TakeWindowsDirectory},
      {"--window", "WxH", "run /s in an ordinary desktop window of that size (a preview)",
       TakePreviewWindow},
      {"--gif", "FILE", "record every frame into an animated GIF", TakeGif},
      {"--root", nullptr, "hack mode: draw into the root window (or $XSCREENSAVER_WINDOW)",
       TakeRoot},
      {"-root", nullptr, "the same", TakeRoot},
      {"--window-id", "ID", "hack mode: draw into the X11 window ID (decimal or 0x hex)",
       TakeWindowId},
      {"-window-id", "ID", "the same", TakeWindowId},
      {"-window", nullptr, "run /s in a desktop window of 640x480, as hacks do",
       TakeHackWindowOfItsOwn},
      {"-fps", nullptr, "show the frame rate and the share of time spent drawing", TakeFrameRate},
      {"--fps", nullptr, "the same", TakeFrameRate},
      {"-delay", "MICROSECONDS", "the frame interval as hacks give it", TakeDelay},
      {"--speed", "MS", "for this run: \"Speed\", the frame interval (default 50)", TakeSpeed},
      {"--stars", "N", "for this run: \"Stars\", the number of objects (default 3)", TakeStars},
      {"--model", "fling|rolling", "for this run: \"Fling Stars\" or \"Rolling Plane\"",
       TakeModel},
      {"--solid", nullptr, "for this run: balls (\"Solid Star\" 1)", TakeSolid},
      {"--no-solid", nullptr, "for this run: no balls (the default)", TakeNoSolid},
      {"--flat", nullptr, "for this run: five-pointed stars (\"Flat Star\" 1, the default)",
       TakeFlat},
      {"--no-flat", nullptr, "for this run: no five-pointed stars", TakeNoFlat},
      {"--point", nullptr, "for this run: point stars (\"Point Star\" 1, the default)", TakePoint},
      {"--no-point", nullptr, "for this run: no point stars", TakeNoPoint},
  };
  return options;
}

bool ParseLaunchOptions(int argc, char** argv, LaunchOptions* options, std::string* error) {
  int i = 1;
  for (; i < argc && IsOptionWord(argv[i]); ++i) {
    std::string word = argv[i];
    std::string argument;
    bool inlineArgument = false;
    if (size_t equals = word.find('='); equals != std::string::npos) {
      argument = word.substr(equals + 1);
      word.resize(equals);
      inlineArgument = true;
    }
    const LauncherOption* option = Find(word);
    if (option == nullptr) {
      *error = "unknown option " + word + " (see --help)";
      return false;
    }
    if (option->argument != nullptr && !inlineArgument) {
      if (i + 1 >= argc) {
        *error = word + " needs " + option->argument;
        return false;
      }
      argument = argv[++i];
    } else if (option->argument == nullptr && inlineArgument) {
      *error = word + " takes no value";
      return false;
    }
    std::string why;
    if (!option->take(*options, argument, &why)) {
      *error = word + " " + why;
      return false;
    }
  }
  std::string commandLine;
  for (; i < argc; ++i) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += argv[i];
  }
  options->commandLine = commandLine;
  return true;
}

std::string HelpText() {
  std::string text =
      "usage: nightfog [OPTION]... [COMMAND LINE]\n"
      "The command line goes to the program: /s runs the saver, /c or nothing shows its "
      "settings.\n\nOptions:\n";
  for (const LauncherOption& option : LauncherOptions()) {
    std::string left = std::string("  ") + option.name;
    if (option.argument != nullptr) left += std::string(" ") + option.argument;
    if (left.size() < 24) left.resize(24, ' ');
    else left += ' ';
    text += left + option.help + "\n";
  }
  return text;
}

}  // namespace win16::launcher
