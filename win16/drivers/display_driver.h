// Display server drivers, loaded as Windows 3.1 loaded its DISPLAY.DRV: each display
// server's display is a shared module, win16-NAME.drv, built from win16/drivers/NAME/,
// that the launcher loads for the display server it runs on (driver_module.h). Only that module brings
// its libraries (a toolkit, Xlib, libwayland) into the process; a headless run loads
// none.
//
// A module exports one C function, named by kDisplayDriverEntry, of type
// DisplayDriverEntry. Given the interface version the launcher was built with, it
// returns the module's driver (a static object that lives as long as the process), or
// null when the module was built for another version. The driver then opens the
// display of the run: one that shows every window itself, or a ScreenDisplay put under
// the composition layer with ComposeOnto (composing_display.h). A server that goes
// away is reported through ReportDisplayLost (display_lost.h); a driver never ends the
// process.
//
// A module runs inside the program and calls the layer's functions (GDI, the
// composition layer, the termination signals, the lost-display report) from the
// executable, which exports them (win16_program() in
// win16/drivers/CMakeLists.txt); it links only its own libraries, and the helpers of
// win16/drivers/kit/ that drivers share.
//
// Writing a driver (NAME):
//   class NameDriver final : public win16::DisplayDriver { ... Open() ... };
//   WIN16_DISPLAY_DRIVER_ENTRY(NameDriver)
// and in win16/drivers/NAME/CMakeLists.txt: win16_add_display_driver(NAME sources...).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "win16/display/display.h"

namespace win16 {

// What the launcher asks of a display server's driver.
struct DriverRequest {
  enum class Placement {
    FullScreen,     // the screen is the primary monitor; in Dialog mode the dialog gets
                    // an ordinary window of its own size instead
    Window,         // the screen is an ordinary desktop window of width x height
    ForeignWindow,  // the screen is the X11 window foreignWindow, which we only draw into
  };
  Placement placement = Placement::FullScreen;
  int16_t width = 640;
  int16_t height = 480;
  // Window: its place, each side on its own as an X geometry gives it (from the screen's
  // left or top edge, or from its right or bottom edge to the window's); if none, centred.
  struct WindowOffset {
    int16_t pixels = 0;
    bool fromFarEdge = false;
  };
  std::optional<WindowOffset> windowX;
  std::optional<WindowOffset> windowY;
  unsigned long foreignWindow = 0;  // kRootWindow: the root window
  bool showFrameRate = false;       // the -fps overlay
  // The X server to use (-display); empty: the one $DISPLAY names.
  std::string displayName;
  // What the run shows. Saver: the program's full-screen window, over the desktop;
  // Dialog: the program's dialog, in an ordinary window of its own size and caption;
  // Preview: the program in an ordinary window (-window); Hack: in a window another
  // program owns (a screen-saver daemon's, or the root).
  enum class Mode { Saver, Dialog, Preview, Hack };
  Mode mode = Mode::Saver;
  // Dialog: the dialog is owned by the window that is active on the desktop when the run
  // starts (a window of another program), and stays over it.
  bool ownedByActiveWindow = false;

  static constexpr unsigned long kRootWindow = 0;
};

class DisplayDriver {
 public:
  virtual ~DisplayDriver() = default;
  // The display the request asks for; null with the reason in *error when the server
  // cannot be reached or cannot show it.
  virtual std::unique_ptr<Display> Open(const DriverRequest& request, std::string* error) = 0;
};

// Raised whenever DriverRequest, DisplayDriver or Display change shape.
constexpr int kDisplayDriverVersion = 4;
constexpr const char* kDisplayDriverEntry = "Win16DisplayDriver";
using DisplayDriverEntry = DisplayDriver* (*)(int version);

}  // namespace win16

// Defines the module's entry for the driver class DriverClass.
#define WIN16_DISPLAY_DRIVER_ENTRY(DriverClass)                                       \
  extern "C" __attribute__((visibility("default"))) win16::DisplayDriver*            \
  Win16DisplayDriver(int version) {                                                  \
    static DriverClass driver;                                                       \
    return version == win16::kDisplayDriverVersion ? &driver : nullptr;              \
  }
