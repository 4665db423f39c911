/*
 * Opens the display, picks a visual with 0xRRGGBB pixels and handles X errors for the process. The
 * constructor leaves visual_ null when nothing fits; Open checks that and returns null with the
 * reason. Xlib's handlers belong to no Connection, so the ids of failed windows go into one shared
 * set, which OnError fills and TakeVanished empties id by id.
 */
#include "win16/drivers/x11/x11_connection.h"

#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "win16/kernel/exit_status.h"
#include "win16/display/display_lost.h"

namespace win16::x11 {
namespace {

constexpr unsigned long kRedMask = 0xFF0000, kGreenMask = 0x00FF00, kBlueMask = 0x0000FF;

// Allocated once and never freed, so the error handler can still use it while static objects are
// destroyed at exit.
std::set<::Window>& Vanished() {
  static std::set<::Window>* windows = new std::set<::Window>;
  return *windows;
}

// Xlib calls this when it reads the error, not when the request is made, so a failure shows in
// Vanished only after a later reply or read. The return value is ignored.
int OnError(::Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    Vanished().insert(error->resourceid);
    return 0;
  }
  // A window of ours that stopped showing between its mapping and our giving it the
  // keyboard: nothing to report, the focus simply stays where it was.
  if (error->error_code == BadMatch && error->request_code == X_SetInputFocus) return 0;
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "%s: X error: %s (request %d.%d)\n", program_invocation_short_name, text,
               error->request_code, error->minor_code);
  return 0;
}

// When the X server goes away (the session ends), Xlib ends the process after this
// returns; the launcher ends it first, with the run's outputs finished.
int OnLostServer(::Display*) { ReportDisplayLost("the display went away"); }

// Indexed by X's visual class numbers, StaticGray 0 to DirectColor 5, so the order matters.
constexpr const char* kVisualClasses[] = {"StaticGray", "GrayScale",  "StaticColor",
                                          "PseudoColor", "TrueColor", "DirectColor"};

// "8-bit PseudoColor, 8-bit StaticGray": what the screen's visuals are, each kind once.
std::string VisualsOf(::Display* display) {
  XVisualInfo wanted{};
  wanted.screen = DefaultScreen(display);
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
  std::set<std::string> kinds;
  std::string text;
  for (int i = 0; i < count; ++i) {
    int kind = found[i].c_class;
    std::string name = std::to_string(found[i].depth) + "-bit " +
                       (kind >= 0 && kind < 6 ? kVisualClasses[kind] : "unknown");
    // Screens often have several visuals of the same depth and class; the set drops the repeats
    // while text keeps the server's order.
    if (!kinds.insert(name).second) continue;
    text += (text.empty() ? "" : ", ") + name;
  }
  if (found) XFree(found);
  return text.empty() ? "no visual" : text;
}

}  // namespace

void InstallQuietErrorHandler() {
  XSetErrorHandler(OnError);
  XSetIOErrorHandler(OnLostServer);
}

bool TakeVanished(::Window window) { return Vanished().erase(window) > 0; }

std::unique_ptr<Connection> Connection::Open(const std::string& name, std::string* error) {
  ::Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (!display) {
    *error = "cannot open the X display";
    // With an empty name and DISPLAY unset this is null, and the message names no display.
    if (const char* shown = name.empty() ? std::getenv("DISPLAY") : name.c_str()) {
      *error += std::string(" ") + shown;
    }
    return nullptr;
  }
  // From here the connection owns the display, so the early return below closes it too.
  std::unique_ptr<Connection> connection(new Connection(display));
  if (!connection->visual_) {
    *error = "the X display has no TrueColor visual of depth 24 or 32 with 8 bits of red, "
             "green and blue (0xRRGGBB); it offers " +
             VisualsOf(display) + "; run the X server at depth 24 (such as Xvfb -screen 0 WxHx24)";
    return nullptr;
  }
  return connection;
}

Connection::Connection(::Display* display) : display_(display) {
  XVisualInfo wanted{};
  wanted.screen = DefaultScreen(display);
  wanted.c_class = TrueColor;
  wanted.red_mask = kRedMask;
  wanted.green_mask = kGreenMask;
  wanted.blue_mask = kBlueMask;
  int count = 0;
  long mask = VisualScreenMask | VisualClassMask | VisualRedMaskMask | VisualGreenMaskMask |
              VisualBlueMaskMask;
  XVisualInfo* found = XGetVisualInfo(display, mask, &wanted, &count);
  for (int i = 0; i < count; ++i) {
    // The default visual when it fits: its windows need no colour map of their own.
    if (!visual_ || found[i].visual == DefaultVisual(display, wanted.screen)) {
      // The template can ask for one depth only, so both are accepted here. The first fit stays
      // unless the default visual also fits.
      if (found[i].depth == 24 || found[i].depth == 32) {
        visual_ = found[i].visual;
        depth_ = found[i].depth;
      }
    }
  }
  if (found) XFree(found);
  // Leaves the colour map and atoms at 0; the destructor tests visual_ before it looks at the
  // colour map.
  if (!visual_) return;
  // A window whose visual differs from its parent's needs a colour map made for that visual, or
  // its creation fails with BadMatch.
  colormap_ = visual_ == DefaultVisual(display, wanted.screen)
                  ? DefaultColormap(display, wanted.screen)
                  : XCreateColormap(display, Root(), visual_, AllocNone);
  deleteWindow_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
  utf8String_ = XInternAtom(display, "UTF8_STRING", False);
  windowName_ = XInternAtom(display, "_NET_WM_NAME", False);
}

Cursor Connection::Invisible() {
  if (invisible_) return invisible_;
  // One zero bit serves as both shape and mask, so the cursor paints no pixel. The pixmap can be
  // freed at once, as the cursor does not depend on it afterwards.
  char empty = 0;
  Pixmap blank = XCreateBitmapFromData(display_, Root(), &empty, 1, 1);
  XColor black{};
  invisible_ = XCreatePixmapCursor(display_, blank, blank, &black, &black, 0, 0);
  XFreePixmap(display_, blank);
  return invisible_;
}

Connection::~Connection() {
  if (invisible_) XFreeCursor(display_, invisible_);
  // Only a colour map made by the constructor is ours to free. The display closes last because
  // both frees are requests on it.
  if (visual_ && colormap_ != DefaultColormap(display_, Screen())) XFreeColormap(display_, colormap_);
  XCloseDisplay(display_);
}

}  // namespace win16::x11
