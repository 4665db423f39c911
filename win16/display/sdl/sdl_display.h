// The display on a real desktop, through SDL2: the saver full screen on the primary
// monitor with the others blanked, a preview window, or a window another program owns.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "win16/display/display.h"

namespace win16 {

struct SdlDisplayOptions {
  enum class Placement {
    FullScreen,     // the screen is the primary monitor; a captioned first window (the
                    // configuration dialog) gets an ordinary window of its own size instead
    Window,         // the screen is an ordinary desktop window of width x height
    ForeignWindow,  // the screen is the X11 window foreignWindow, which we only draw into
  };
  Placement placement = Placement::FullScreen;
  int16_t width = 640;
  int16_t height = 480;
  std::optional<std::pair<int16_t, int16_t>> windowPosition;  // Window: where; centred if none
  unsigned long foreignWindow = 0;  // 0: the root window
  bool showFrameRate = false;  // the -fps overlay
  std::string xDisplay;        // the X server to use instead of $DISPLAY's; empty: none named
};

// Null, with the reason in *error, when no desktop can be reached.
std::unique_ptr<Display> OpenSdlDisplay(const SdlDisplayOptions& options, std::string* error);

}  // namespace win16
