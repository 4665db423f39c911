// The launcher's options: the words starting with "--" before the first other word (and
// the single-dash words of the table, the options screen-saver daemons give their hacks).
// Each option is one row of a table (name, argument, help, how it is taken), so that
// adding one is adding a row and, where it needs one, a field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win16/launcher/desktop_launch.h"

namespace win16::launcher {

struct LaunchOptions {
  bool help = false;
  bool headless = false;
  int16_t width = 640;
  int16_t height = 480;
  std::optional<uint32_t> frames;
  std::optional<uint32_t> untilMs;
  std::string tracePath;
  std::string snapshotPath;
  std::string scriptPath;
  std::string windowsDirectory;
  DesktopOptions desktop;
  // The rest of the words, joined by single blanks: the program's command line.
  std::string commandLine;
};

struct LauncherOption {
  const char* name;      // "--size"
  const char* argument;  // "WxH"; null for a flag
  const char* help;
  // Takes the argument (empty for a flag); false with a reason if it is not valid.
  bool (*take)(LaunchOptions& options, const std::string& argument, std::string* why);
};

const std::vector<LauncherOption>& LauncherOptions();

// False with a message when a word is not an option or an argument is wrong.
bool ParseLaunchOptions(int argc, char** argv, LaunchOptions* options, std::string* error);

std::string HelpText();

}  // namespace win16::launcher
