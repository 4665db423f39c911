// The display on an X11 desktop, straight through Xlib: every top-level window of ours
// is a window on the server (the saver full screen on the primary monitor with the
// other monitors blanked, the configuration dialog and the preview as ordinary
// windows), or, in hack mode, the window another program gave us. The server composes
// them; what the server lost comes back as Exposed events.
#pragma once

#include <memory>
#include <string>

#include "win16/display/display.h"

namespace win16 {

struct X11DisplayOptions {
  enum class Placement {
    FullScreen,     // the screen is the primary monitor; a captioned first window (the
                    // configuration dialog) gets an ordinary window of its own size instead
    Window,         // the screen is an ordinary desktop window of width x height
    ForeignWindow,  // the screen is the X11 window foreignWindow, which we only draw into
  };
  static constexpr unsigned long kRootWindow = 0;

  Placement placement = Placement::FullScreen;
  int16_t width = 640;
  int16_t height = 480;
  unsigned long foreignWindow = kRootWindow;
  bool showFrameRate = false;  // the -fps overlay
};

// Null, with the reason in *error, when there is no X server or no such window.
std::unique_ptr<Display> OpenX11Display(const X11DisplayOptions& options, std::string* error);

}  // namespace win16
