#include "win16/launcher/launch_options.h"

#include <getopt.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "win16/launcher/option_values.h"
#include "win16/launcher/setting_flags.h"

namespace win16::launcher {
namespace {

constexpr size_t kHelpColumn = 26;

bool TakeHelp(LaunchOptions& o, const std::string&, std::string*) {
  o.help = true;
  return true;
}

bool TakeVersion(LaunchOptions& o, const std::string&, std::string*) {
  o.version = true;
  return true;
}

bool TakeHeadless(LaunchOptions& o, const std::string&, std::string*) {
  o.headless = true;
  return true;
}

bool TakeSize(LaunchOptions& o, const std::string& text, std::string* why) {
  std::optional<Size> size = ParseSize(text);
  if (!size) {
    *why = "expects WIDTHxHEIGHT, such as 800x600";
    return false;
  }
  o.width = size->first;
  o.height = size->second;
  o.sizeGiven = true;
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

// An option whose value is kept as it was typed (a file or folder name).
template <std::string LaunchOptions::*kept>
bool TakeText(LaunchOptions& o, const std::string& text, std::string*) {
  o.*kept = text;
  return true;
}

// One option as the parser sees it: the launcher's own or one of the program's flags.
struct OptionRow {
  const char* name;
  const char* argument;
  const char* help;
  const LauncherOption* own;  // null for a setting flag
  const SettingFlag* flag;
};

std::vector<OptionRow> AllOptions(const Win16LaunchDescription* program) {
  std::vector<OptionRow> rows;
  for (const LauncherOption& option : LauncherOptions()) {
    rows.push_back({option.name, option.argument, option.help, &option, nullptr});
  }
  if (program != nullptr) {
    for (size_t i = 0; i < program->settingFlagCount; ++i) {
      const SettingFlag& flag = program->settingFlags[i];
      rows.push_back({flag.name, flag.argument, flag.help, nullptr, &flag});
    }
  }
  return rows;
}

bool IsCommandWordOf(const LPCSTR* words, size_t count, const char* word) {
  for (size_t i = 0; i < count; ++i) {
    if (strcasecmp(words[i], word) == 0) return true;
  }
  return false;
}

// The program's own words that begin with a dash ("-s"): never options.
bool IsDashedCommandWord(const Win16LaunchDescription* program, const char* word) {
  if (program == nullptr || word[0] != '-') return false;
  return IsCommandWordOf(program->runCommands, program->runCommandCount, word) ||
         IsCommandWordOf(program->configureCommands, program->configureCommandCount, word);
}

// The option name in a word: "--size=800x600" is "size".
std::string NameIn(const std::string& word) {
  size_t start = word.find_first_not_of('-');
  if (start == std::string::npos) return "";
  return word.substr(start, word.find('=') - start);
}

// Why the parser refused a word, in one line.
std::string Refusal(const std::vector<OptionRow>& rows, const std::string& word, bool missing) {
  std::string name = NameIn(word);
  std::string spelt = word.substr(0, word.find('='));
  std::vector<const OptionRow*> prefixed;
  for (const OptionRow& row : rows) {
    if (name == row.name) {
      prefixed.assign(1, &row);
      break;
    }
    if (!name.empty() && std::strncmp(row.name, name.c_str(), name.size()) == 0) {
      prefixed.push_back(&row);
    }
  }
  if (prefixed.size() > 1) {
    std::string candidates;
    for (const OptionRow* row : prefixed) candidates += std::string(candidates.empty() ? "" : ", ") + "--" + row->name;
    return "ambiguous option " + spelt + " (" + candidates + ")";
  }
  if (prefixed.size() == 1 && missing) return spelt + " needs " + prefixed[0]->argument;
  if (prefixed.size() == 1 && prefixed[0]->argument == nullptr) return spelt + " takes no value";
  return "unknown option " + spelt;
}

}  // namespace

const std::vector<LauncherOption>& LauncherOptions() {
  static const std::vector<LauncherOption> options = {
      {"help", nullptr, "list the options and end (also -h)", TakeHelp},
      {"version", nullptr, "print the version and end", TakeVersion},
      {"headless", nullptr, "run on a virtual screen with a virtual clock (no display needed)",
       TakeHeadless},
      {"size", "WxH",
       "size of the headless screen (default 640x480; each side up to 32767, about 12 bytes "
       "a pixel)",
       TakeSize},
      {"frames", "N", "end the run after the N-th tick of the program's frame timer", TakeFrames},
      {"until", "MS", "end the run when the clock reaches MS milliseconds", TakeUntil},
      {"script", "FILE", "input events at virtual times (see the README)",
       TakeText<&LaunchOptions::scriptPath>},
      {"trace", "FILE", "write the GDI trace of the program's main window to FILE",
       TakeText<&LaunchOptions::tracePath>},
      {"snapshot", "FILE.png", "write the screen at the end of the run to FILE.png",
       TakeText<&LaunchOptions::snapshotPath>},
      {"windir", "DIR", "the Windows directory, where the profile files live",
       TakeText<&LaunchOptions::windowsDirectory>},
      {"gif", "FILE", "record every frame into an animated GIF", TakeGif},
      {"root", nullptr, "hack mode: draw into the root window (or $XSCREENSAVER_WINDOW)",
       TakeRoot},
      {"window-id", "ID", "hack mode: draw into the X11 window ID (decimal or 0x hex)",
       TakeWindowId},
      {"window", nullptr, "run in a desktop window of its own (640x480 unless -geometry)",
       TakeWindowOfItsOwn},
      {"geometry", "WxH+X+Y", "size and place of that window", TakeGeometry},
      {"display", "NAME", "the X display to use instead of $DISPLAY", TakeXDisplay},
      {"fps", nullptr, "show the frame rate and the share of time spent drawing", TakeFrameRate},
      {"no-fps", nullptr, "do not show the frame rate (the default)", TakeNoFrameRate},
      {"mono", nullptr, "accepted and ignored: the screen has two colours anyway", TakeIgnored},
      {"install", nullptr, "accepted and ignored: no colormap is needed", TakeIgnored},
      {"noinstall", nullptr, "accepted and ignored", TakeIgnored},
      {"visual", "VISUAL", "accepted and ignored: any visual shows two colours", TakeIgnored},
      {"pair", nullptr, "accepted and ignored: one window is drawn", TakeIgnored},
      {"sync", nullptr, "accepted and ignored", TakeIgnored},
  };
  return options;
}

bool ParseLaunchOptions(int argc, char** argv, const Win16LaunchDescription* program,
                        LaunchOptions* options, std::string* error) {
  std::vector<OptionRow> rows = AllOptions(program);
  std::vector<option> longOptions;
  for (const OptionRow& row : rows) {
    longOptions.push_back({row.name, row.argument ? required_argument : no_argument, nullptr, 0});
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});

  // The parser sees the program's dashed words without their dash, as ordinary words;
  // every word the parser hands back is mapped back to what was typed.
  std::vector<char*> words(argv, argv + argc);
  for (int i = 1; i < argc; ++i) {
    if (IsDashedCommandWord(program, argv[i])) words[i] = argv[i] + 1;
  }
  words.push_back(nullptr);
  auto typed = [&](const char* word) -> std::string {
    for (int i = 1; i < argc; ++i) {
      if (words[i] == word) return argv[i];
    }
    return word;
  };

  std::vector<std::string> commandWords;
  // "-" first: words that are not options come back in order; ":" first after it: we
  // write the messages.
  constexpr char kShortOptions[] = "-:h";
  optind = 0;  // a fresh scan, also for a second call in one process
  opterr = 0;
  for (;;) {
    int index = -1;
    int found = getopt_long_only(argc, words.data(), kShortOptions, longOptions.data(), &index);
    if (found == -1) break;
    if (found == 1) {
      commandWords.push_back(typed(optarg));
      continue;
    }
    if (found == 'h') {
      options->help = true;
      continue;
    }
    if (found != 0) {
      *error = Refusal(rows, words[optind - 1], found == ':');
      return false;
    }
    const OptionRow& row = rows[index];
    std::string argument = row.argument != nullptr ? typed(optarg) : "";
    // The option's word as typed: the one before its argument when that came apart.
    int wordIndex = row.argument != nullptr && optarg == words[optind - 1] ? optind - 2 : optind - 1;
    std::string spelt = typed(words[wordIndex]);
    spelt.resize(std::min(spelt.size(), spelt.find('=')));
    std::string why;
    bool taken = row.own != nullptr ? row.own->take(*options, argument, &why)
                                    : TakeSettingFlag(*row.flag, argument, &options->settings, &why);
    if (!taken) {
      *error = spelt + " " + why;
      return false;
    }
  }
  // After "--": the rest of the words, whatever they look like.
  for (int i = optind; i < argc; ++i) commandWords.push_back(argv[i]);
  std::string commandLine;
  for (const std::string& word : commandWords) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += word;
  }
  options->commandLine = commandLine;
  SettleDesktopOptions(options, program != nullptr && program->runCommandCount > 0
                                    ? program->runCommands[0]
                                    : nullptr);
  return true;
}

std::string UsageText(const std::string& programName) {
  return "usage: " + programName + " [OPTION]... [COMMAND LINE]\n" + "(" + programName +
         " --help lists the options)\n";
}

std::string HelpText(const std::string& programName, const Win16LaunchDescription* program) {
  std::string text = "usage: " + programName + " [OPTION]... [COMMAND LINE]\n";
  if (program != nullptr) {
    text += std::string("The command line goes to the program: ") + program->commandLineHelp + ".\n";
  }
  text +=
      "An option takes one dash or two (-root, --root); its value follows as the next word\n"
      "or after \"=\" (--size=800x600). After \"--\" every word goes to the command line.\n";
  size_t ownCount = LauncherOptions().size();
  std::vector<OptionRow> rows = AllOptions(program);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i == 0) text += "\nOptions:\n";
    if (i == ownCount) text += "\nSettings for this run (nothing is written):\n";
    std::string left = std::string("  --") + rows[i].name;
    if (rows[i].argument != nullptr) left += std::string(" ") + rows[i].argument;
    left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
    text += left + rows[i].help + "\n";
  }
  return text;
}

}  // namespace win16::launcher
