// Our one connection to the X server: the screen's visual, the atoms we use, an
// invisible cursor, and an error handler that keeps a vanished window quiet.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace win16::x11 {

class Connection {
 public:
  // Null, with the reason in *error, without a server or without a visual whose pixels
  // are 0xRRGGBB (every desktop of the last twenty years has one).
  // The X server named (as $DISPLAY names one), or $DISPLAY's when the name is empty.
  static std::unique_ptr<Connection> Open(const std::string& name, std::string* error);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ::Display* X() const { return display_; }
  ::Window Root() const { return DefaultRootWindow(display_); }
  int Screen() const { return DefaultScreen(display_); }
  Visual* TrueColour() const { return visual_; }
  int Depth() const { return depth_; }
  Colormap Colours() const { return colormap_; }
  // Made when first asked for: Xlib makes a cursor through the cursor library, which
  // reads the desktop's cursor themes, and a hack shows no cursor of its own.
  Cursor Invisible();
  Atom DeleteWindow() const { return deleteWindow_; }
  Atom Utf8String() const { return utf8String_; }
  Atom WindowName() const { return windowName_; }

 private:
  explicit Connection(::Display* display);

  ::Display* display_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = 0;
  Cursor invisible_ = 0;
  Atom deleteWindow_ = 0, utf8String_ = 0, windowName_ = 0;
};

// A window may vanish at any time (the daemon's, when it ends us): requests on a window
// or drawable that no longer exists fail quietly, as does giving the keyboard to a window
// of ours that stopped showing. Other errors are reported, one line each, and the run
// goes on.
void InstallQuietErrorHandler();
// True once, for each window, after a request on it failed because it was gone.
bool TakeVanished(::Window window);

}  // namespace win16::x11
