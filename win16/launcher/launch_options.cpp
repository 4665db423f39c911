/*
 * Turns the command line into LaunchOptions and writes the help from the same rows. AllOptions
 * joins the launcher's options with the program's setting flags, and TableOf hands them in the
 * same order to SplitOptionWords, so that the row index in each given option leads back to the
 * function that stores its value. Rules that involve several options are checked once all are
 * taken, and SettleServerOptions comes last. HelpText relies on the launcher's rows standing
 * before the flags.
 */
#include "win16/launcher/launch_options.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "win16/crt/whole_number.h"
#include "win16/launcher/option_table.h"
#include "win16/launcher/idle_launch.h"
#include "win16/launcher/option_values.h"
#include "win16/launcher/platform_display.h"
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

// A screen that needs more memory than the platform can give (a page's 2 GiB) is refused
// before the run rather than failing in it; natively the run itself says.
constexpr uint64_t kBytesPerPixel = 12;

// A limit of 0 means no check. The product is taken in 64 bits because 32767x32767 at 12 bytes is
// about 12.9 billion, too much for 32. 800x600 gives 5760000 bytes, which the shift rounds down to
// 5 MiB; a size that comes to exactly the limit is refused.
bool FitsInMemory(const Size& size, std::string* why) {
  if (kScreenMemoryMiB == 0) return true;
  const uint64_t mib = uint64_t(size.first) * uint64_t(size.second) * kBytesPerPixel >> 20;
  if (mib < kScreenMemoryMiB) return true;
  *why = std::to_string(size.first) + "x" + std::to_string(size.second) + " needs about " +
         std::to_string(mib) + " MiB (12 bytes a pixel), more than the " +
         std::to_string(kScreenMemoryMiB) + " MiB " + kScreenMemoryHolder + " can have";
  return false;
}

bool TakeSize(LaunchOptions& o, const std::string& text, std::string* why) {
  std::optional<Size> size = ParseSize(text);
  if (!size) {
    *why = "expects WIDTHxHEIGHT, each from 1 to 32767, such as 800x600";
    return false;
  }
  // Both checks come before the first assignment, so a refused size leaves the width and height as
  // they were.
  if (!FitsInMemory(*size, why)) return false;
  o.width = size->first;
  o.height = size->second;
  o.sizeGiven = true;
  return true;
}


// Zero parses as a number but is refused here, unlike in TakeUntil, where 0 is a valid time. Both
// fields are optional, which keeps "not given" apart from any number.
bool TakeFrames(LaunchOptions& o, const std::string& text, std::string* why) {
  uint32_t frames = 0;
  if (!crt::ParseWholeNumber(text, &frames) || frames == 0) {
    *why = "expects a number of frames from 1 to 4294967295";
    return false;
  }
  o.frames = frames;
  return true;
}

bool TakeUntil(LaunchOptions& o, const std::string& text, std::string* why) {
  uint32_t ms = 0;
  if (!crt::ParseWholeNumber(text, &ms)) {
    *why = "expects a time in milliseconds from 0 to 4294967295";
    return false;
  }
  o.untilMs = ms;
  return true;
}

// An option whose value is kept as it was typed (a file or folder name).
template <std::string LaunchOptions::*kept>
bool TakeText(LaunchOptions& o, const std::string& text, std::string*) {
  // The member is a template argument, so each use is a plain function that fits the take pointer
  // of LauncherOption.
  o.*kept = text;
  return true;
}

// One option as the parser sees it: the launcher's own or one of the program's flags.
struct OptionRow {
  const char* name;
  const char* argument;
  const char* help;
  const LauncherOption* own;  // null for a setting flag
  // Set exactly when own is null; it points into the program's settingFlags array, which must
  // outlive the row.
  const SettingFlag* flag;
};

// The launcher's rows come first and the setting flags after them; HelpText finds the border
// between the two by that order. The rows hold pointers, not copies: own points into the static
// list that LauncherOptions returns.
std::vector<OptionRow> AllOptions(const Win16LaunchDescription* program) {
  std::vector<OptionRow> rows;
  for (const LauncherOption& option : LauncherOptions()) {
    // An option the program has no use for gets no row, so it is absent from the help and the
    // parser does not know it.
    if (!TakesOption(option, program)) continue;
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

// Case does not count: "-S" matches "-s". The word is copied into a string because a string_view
// need not end with the NUL that strcasecmp needs.
bool IsCommandWordOf(const LPCSTR* words, size_t count, std::string_view word) {
  for (size_t i = 0; i < count; ++i) {
    if (strcasecmp(words[i], std::string(word).c_str()) == 0) return true;
  }
  return false;
}

// The program's own words that begin with a dash ("-s"): never options.
bool IsDashedCommandWord(const Win16LaunchDescription* program, std::string_view word) {
  if (program == nullptr || !word.starts_with('-')) return false;
  return IsCommandWordOf(program->runCommands, program->runCommandCount, word) ||
         IsCommandWordOf(program->configureCommands, program->configureCommandCount, word);
}

// onOff is tested first, so a switch that also names an argument is still a Switch and may stand
// without a value.
OptionValue ValueOf(const OptionRow& row) {
  if (row.flag != nullptr && row.flag->onOff) return OptionValue::Switch;
  return row.argument != nullptr ? OptionValue::Required : OptionValue::None;
}

// Adds one spelling and one argument for each row, in the order of the rows: ParseLaunchOptions
// uses the index it gets back directly on rows. The short form 'h' goes to the row whose take
// function is TakeHelp, whatever that row's name is.
OptionTable TableOf(const std::vector<OptionRow>& rows) {
  OptionTable table;
  for (const OptionRow& row : rows) {
    table.spellings.push_back({row.name, row.own != nullptr && row.own->take == TakeHelp ? 'h' : '\0',
                               ValueOf(row)});
    table.arguments.push_back(row.argument);
  }
  return table;
}

// Without a launch description nothing is known against a command line, so it is accepted; with
// one, commandLineHelp decides.
bool TakesCommandLine(const Win16LaunchDescription* program) {
  return program == nullptr || program->commandLineHelp != nullptr;
}

std::string UsageLine(const std::string& programName, const Win16LaunchDescription* program) {
  return "usage: " + programName + " [OPTION]..." + (TakesCommandLine(program) ? " [COMMAND LINE]" : "") + "\n";
}

}  // namespace

const std::vector<LauncherOption>& LauncherOptions() {
  // The conventions of a screen-saver daemon's hacks, ignored here, are those of a hack.
  constexpr OptionNeeds kHack = OptionNeeds::RunCommand;
  static const std::vector<LauncherOption> options = {
      {"help", nullptr, "list the options and end (also -h)", TakeHelp},
      {"version", nullptr, "print the version and end", TakeVersion},
      {"headless", nullptr, "run on a virtual screen with a virtual clock (no display needed)",
       TakeHeadless},
      {"idle", nullptr, "run the saver after win.ini's ScreenSaveTimeOut without input (see the README)", TakeIdle,
       false, OptionNeeds::RunCommand},
      {"size", "WxH", kSizeHelp, TakeSize, kSizeOnlyHeadless},
      {"frames", "N", "end the run after the N-th tick of the program's frame timer", TakeFrames,
       false, OptionNeeds::FrameTimer},
      {"until", "MS", "end the run when the clock reaches MS milliseconds", TakeUntil},
      {"script", "FILE", "input events at virtual times (see the README)",
       TakeText<&LaunchOptions::scriptPath>, true},
      {"trace", "FILE", "write the GDI trace of the program's main window to FILE",
       TakeText<&LaunchOptions::tracePath>},
      {"snapshot", "FILE.png", "write the screen at the end of the run to FILE.png",
       TakeText<&LaunchOptions::snapshotPath>, true},
      {"windir", "DIR", "the Windows directory, where the profile files live",
       TakeText<&LaunchOptions::windowsDirectory>},
      {"gif", "FILE", "record every frame into an animated GIF", TakeGif},
      {"root", nullptr, "hack mode: draw into the root window (or $XSCREENSAVER_WINDOW)",
       TakeRoot, false, OptionNeeds::RunCommand},
      {"window-id", "ID", "hack mode: draw into the X11 window ID (decimal or 0x hex)",
       TakeWindowId, false, OptionNeeds::RunCommand},
      {"window", nullptr, "run in a desktop window of its own (640x480 unless -geometry)",
       TakeWindowOfItsOwn},
      {"geometry", "WxH+X+Y", "size and place of that window", TakeGeometry},
      {"display", "NAME", "the X display to use instead of $DISPLAY", TakeXDisplay},
      {"fps", nullptr, "show the frame rate and the share of time spent drawing", TakeFrameRate,
       false, OptionNeeds::FrameTimer},
      {"no-fps", nullptr, "do not show the frame rate (the default)", TakeNoFrameRate, false,
       OptionNeeds::FrameTimer},
      {"mono", nullptr, "accepted and ignored: the screen has two colours anyway", TakeIgnored, false, kHack},
      {"install", nullptr, "accepted and ignored: no colormap is needed", TakeIgnored, false, kHack},
      {"noinstall", nullptr, "accepted and ignored", TakeIgnored, false, kHack},
      {"visual", "VISUAL", "accepted and ignored: any visual shows two colours", TakeIgnored, false, kHack},
      {"pair", nullptr, "accepted and ignored: one window is drawn", TakeIgnored, false, kHack},
      {"sync", nullptr, "accepted and ignored", TakeIgnored, false, kHack},
  };
  // Only what the platform has: a page has no display server to draw in or watch, no GIF recorder.
  static const std::vector<LauncherOption> kept = [] {
    // The filtered copy is made once, at the first call, and stays for the life of the process, so
    // pointers to its elements remain valid in the rows.
    std::vector<LauncherOption> had;
    for (const LauncherOption& option : options) {
      if (PlatformHasOption(option.name)) had.push_back(option);
    }
    return had;
  }();
  return kept;
}

// A null program takes just the options that need nothing. The return after the switch is reached
// only by a value outside the enumeration.
bool TakesOption(const LauncherOption& option, const Win16LaunchDescription* program) {
  switch (option.needs) {
    case OptionNeeds::Nothing:
      return true;
    case OptionNeeds::FrameTimer:
      return program != nullptr && program->frameTimerId != 0;
    case OptionNeeds::RunCommand:
      return program != nullptr && program->runCommandCount > 0;
  }
  return false;
}

// On false, *options may already hold the values of the options before the refused one, so it
// should not be used then.
bool ParseLaunchOptions(int argc, char** argv, const Win16LaunchDescription* program,
                        LaunchOptions* options, std::string* error) {
  std::vector<OptionRow> rows = AllOptions(program);
  GivenWords given;
  auto isCommandWord = [program](std::string_view word) { return IsDashedCommandWord(program, word); };
  if (!SplitOptionWords(TableOf(rows), argc, argv, isCommandWord, &given, error)) return false;
  std::string headlessOnly;
  // A repeated option overwrites its earlier value: after 800x600 and then 640x480 for --size,
  // 640x480 stays.
  for (const GivenOption& option : given.options) {
    const OptionRow& row = rows[option.row];
    std::string why;
    bool taken = row.own != nullptr ? row.own->take(*options, option.value, &why)
                                    : TakeSettingFlag(*row.flag, option.value, &options->settings, &why);
    if (!taken) {
      *error = option.spelt + " " + why;
      return false;
    }
    // Only the first such option is remembered here. The test for --headless waits until the loop
    // is over, since "--script FILE --headless" is as good as the other order.
    if (row.own != nullptr && row.own->headlessOnly && headlessOnly.empty()) headlessOnly = option.spelt;
  }
  // Said now, not found at the end of a display server run that has no use for it.
  if (!headlessOnly.empty() && !options->headless) {
    *error = headlessOnly + " is for a run on the virtual screen: add --headless";
    return false;
  }
  if (!given.others.empty() && !TakesCommandLine(program)) {
    *error = "this program takes no command line: " + given.others.front();
    return false;
  }
  std::string commandLine;
  // The words are joined without quotes, so "a b" and "c" become "a b c" and their borders are
  // lost. Empty words at the start add no blank.
  for (const std::string& word : given.others) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += word;
  }
  options->commandLine = commandLine;
  // Runs after the loop because it works on the options as a whole. It gets the program's first
  // run command, or null when there is none.
  SettleServerOptions(options, program != nullptr && program->runCommandCount > 0
                                    ? program->runCommands[0]
                                    : nullptr);
  return true;
}

std::string UsageText(const std::string& programName, const Win16LaunchDescription* program) {
  return UsageLine(programName, program) + "(" + programName + " --help lists the options)\n";
}

std::string HelpText(const std::string& programName, const Win16LaunchDescription* program) {
  std::string text = UsageLine(programName, program);
  if (program != nullptr && program->commandLineHelp != nullptr) {
    text += std::string("The command line goes to the program: ") + program->commandLineHelp + ".\n";
  }
  text +=
      "An option takes one dash or two (-windir, --windir); its value follows as the next word\n"
      "or after \"=\" (--size=800x600). A switch NAME 0|1 alone is 1 and as --no-NAME is 0;\n"
      "its value follows after \"=\", or as the next word when that is a number. Words of a\n"
      "choice are taken in any case.";
  text += TakesCommandLine(program) ? " After \"--\" every word goes to the command line.\n" : "\n";
  std::vector<OptionRow> rows = AllOptions(program);
  // Counts the leading rows that are the launcher's own. Without setting flags this equals
  // rows.size(), an index the loop below does not reach, so the settings heading is left out.
  size_t ownCount = 0;
  while (ownCount < rows.size() && rows[ownCount].own != nullptr) ++ownCount;
  for (size_t i = 0; i < rows.size(); ++i) {
    // The headings are written before the platform test skips a row; otherwise a first row that is
    // not listed would take its heading with it.
    if (i == 0) text += "\nOptions:\n";
    if (i == ownCount) text += "\nSettings for this run (nothing is written):\n";
    if (!PlatformListsOption(rows[i].name)) continue;
    std::string left = std::string("  --") + rows[i].name;
    if (rows[i].argument != nullptr) left += std::string(" ") + rows[i].argument;
    // Pads to column 26 but leaves at least one blank: "  --size WxH" has 12 characters and grows
    // to 26, while a left part of 30 grows to 31 and pushes its help text to the right.
    left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
    text += left + rows[i].help + "\n";
  }
  return text;
}

}  // namespace win16::launcher
