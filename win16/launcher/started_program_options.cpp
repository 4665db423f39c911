/*
 * Builds the argument words for a started program as one flat list: the Windows directory first,
 * then the headless words or the X display, if either applies.
 */
#include "win16/launcher/started_program_options.h"

namespace win16::launcher {

std::vector<std::string> StartedProgramOptions(const LaunchOptions& options,
                                               const std::string& windowsDirectory) {
  if (options.headless && !options.untilMs) return {};
  std::vector<std::string> words{"--windir", windowsDirectory};
  if (options.headless) {
    // The early return guarantees untilMs here; 640 by 480 until 5000 gives --size 640x480 --until
    // 5000.
    words.insert(words.end(), {"--headless", "--size",
                               std::to_string(options.width) + "x" + std::to_string(options.height),
                               "--until", std::to_string(*options.untilMs)});
  } else if (!options.server.xDisplay.empty()) {
    words.insert(words.end(), {"--display", options.server.xDisplay});
  }
  return words;
}

}  // namespace win16::launcher
