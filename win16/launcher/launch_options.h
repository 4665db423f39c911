// The launcher's options. Each is one row of a table (name, argument, help, how it is
// taken) that the parser, --help and the man page's list share; the program's module
// adds its setting flags. The words are split as every program here splits them
// (option_table.h); the words that are not options (and the program's own command words,
// such as "-s") form the program's command line, wherever they stand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win16/kernel/launch_description.h"
#include "win16/launcher/server_launch.h"

namespace win16::launcher {

// Keys of the program's settings section with the values the flags give, in order.
using SettingValues = std::vector<std::pair<std::string, std::string>>;

struct LaunchOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool idle = false;
  int16_t width = 640;
  int16_t height = 480;
  bool sizeGiven = false;  // --size was given (a page's canvas then keeps that size)
  std::optional<uint32_t> frames;
  std::optional<uint32_t> untilMs;
  std::string tracePath;
  std::string snapshotPath;
  std::string scriptPath;
  std::string windowsDirectory;
  ServerOptions server;
  SettingValues settings;
  // The words that are not options, joined by single blanks: the program's command line.
  std::string commandLine;
};

// What of the program an option works on: a program without it is not offered the
// option, and refuses it as unknown.
enum class OptionNeeds {
  Nothing,
  FrameTimer,  // the program's frame timer (frameTimerId): --frames counts its ticks
  RunCommand,  // a run command: hack mode and the idle timer run the program's first one
};

struct LauncherOption {
  const char* name;      // "size": taken as -size and --size
  const char* argument;  // "WxH"; null for a flag
  const char* help;
  // Takes the argument (empty for a flag); false with a reason if it is not valid.
  bool (*take)(LaunchOptions& options, const std::string& argument, std::string* why);
  bool headlessOnly = false;  // refused without --headless: only the virtual screen has it
  OptionNeeds needs = OptionNeeds::Nothing;
};

// The launcher's own options, without the program's setting flags.
const std::vector<LauncherOption>& LauncherOptions();
// Whether the program (null: one without a launch description) takes the option.
bool TakesOption(const LauncherOption& option, const Win16LaunchDescription* program);

// False with a one-line message when a word is an unknown option or a value is wrong.
// program may be null (a program without setting flags or command words).
bool ParseLaunchOptions(int argc, char** argv, const Win16LaunchDescription* program,
                        LaunchOptions* options, std::string* error);

// "usage: NAME [OPTION]... [COMMAND LINE]" (without the command line for a program that
// takes none) and where to read more.
std::string UsageText(const std::string& programName, const Win16LaunchDescription* program);
std::string HelpText(const std::string& programName, const Win16LaunchDescription* program);

}  // namespace win16::launcher
