/*
 * Starts X servers for tests and looks at or acts on their windows through Xlib. XServer::Launch
 * runs Xvfb or Xephyr and learns the display number from a pipe; an XClient then connects to that
 * display and keeps the connection until it is destroyed. Captures turn window contents into Rgb
 * values, which feed the pixel counts and, as hashes, the waits for new pictures. Methods that
 * change the server's state end with XSync, so that their effect is in place before the test goes
 * on with another program.
 */
#include "tests/support/x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace nightfog_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kServerStartLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(3);

::Display* X(void* display) { return static_cast<::Display*>(display); }

// A window that vanished while we looked at it is no failure of the test's own.
int IgnoreXErrors(::Display*, XErrorEvent*) { return 0; }

// Without a border, and with the root's depth and visual. Only the attributes named in mask are
// read, so a field set without its bit has no effect.
Window CreateTopLevel(::Display* d, const Area& area, unsigned long mask,
                      XSetWindowAttributes* attributes) {
  return XCreateWindow(d, DefaultRootWindow(d), area.x, area.y,
                       static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), 0,
                       CopyFromParent, InputOutput, CopyFromParent, mask, attributes);
}

// XSync returns once the server has handled the requests; otherwise they could still sit in Xlib's
// buffer while another program looks for the window.
Window MapRaised(::Display* d, Window window) {
  XMapRaised(d, window);
  XSync(d, False);
  return window;
}

int Count(const std::vector<Rgb>& pixels, const std::function<bool(const Rgb&)>& test) {
  int count = 0;
  for (const Rgb& p : pixels) count += test(p) ? 1 : 0;
  return count;
}

}  // namespace

namespace {

// Depends on the order of the pixels as well as their values. It starts from their number, so an
// empty capture hashes to 0, while one pixel {0, 0, 1} gives 1 * 1000003 ^ 1 = 1000002.
size_t PictureHash(const std::vector<Rgb>& pixels) {
  size_t hash = pixels.size();
  for (const Rgb& p : pixels) {
    hash = hash * 1000003u ^ static_cast<size_t>((p.r << 16) | (p.g << 8) | p.b);
  }
  return hash;
}

// Compares each sample with the one before, not with the first: pictures A, B, A count as two
// changes. Changes that fall between two samples count as one, so the result is a lower bound on
// the frames drawn.
bool AwaitChanges(const std::function<size_t()>& picture, int changes,
                  std::chrono::milliseconds timeout) {
  size_t last = picture();
  int seen = 0;
  return WaitUntil(
      [&] {
        size_t now = picture();
        if (now != last) ++seen;
        last = now;
        return seen >= changes;
      },
      timeout);
}

}  // namespace

bool AwaitNewPictures(XClient& client, unsigned long window, int changes,
                      std::chrono::milliseconds timeout) {
  return AwaitChanges(
      [&] {
        int width = 0;
        int height = 0;
        return PictureHash(client.Capture(window, &width, &height));
      },
      changes, timeout);
}

bool AwaitNewPictures(XClient& client, unsigned long window, const Area& area, int changes,
                      std::chrono::milliseconds timeout) {
  return AwaitChanges([&] { return PictureHash(client.Capture(window, area)); }, changes, timeout);
}

// False when the command does not start, outlasts the timeout or ends with a status other than 0.
bool RunCommand(const std::vector<std::string>& argv, const std::string& display,
                std::chrono::milliseconds timeout) {
  auto child = ChildProcess::Start(argv, {"DISPLAY=" + display});
  if (!child || !child->WaitExit(timeout)) return false;
  return child->ExitStatus() == 0;
}

std::unique_ptr<XServer> XServer::Start(int width, int height, std::string* error, int depth) {
  // The root window is black (-br), so that any white pixel is something a program drew.
  std::string screen =
      std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  return Launch({"Xvfb", "-screen", "0", screen, "-br"}, {}, error);
}

std::unique_ptr<XServer> XServer::StartNested(const std::string& host,
                                              const std::vector<std::string>& screens,
                                              std::string* error) {
  std::vector<std::string> argv{"Xephyr", "+xinerama", "-retro"};
  // One option pair per screen: {"640x480", "800x600"} gives "-screen 640x480 -screen 800x600".
  for (const std::string& size : screens) argv.insert(argv.end(), {"-screen", size});
  return Launch(argv, {"DISPLAY=" + host}, error);
}

std::unique_ptr<XServer> XServer::StartResizable(const std::string& host, const std::string& size,
                                                 std::string* error) {
  return Launch({"Xephyr", "-resizeable", "-br", "-screen", size}, {"DISPLAY=" + host}, error);
}

// Common to the three Start functions. The server gets the write end of a pipe and reports its
// display number there, which also tells that it is ready for clients. Null, with *error set, when
// no full line arrives within kServerStartLimit.
std::unique_ptr<XServer> XServer::Launch(std::vector<std::string> argv,
                                         const std::vector<std::string>& environment,
                                         std::string* error) {
  const std::string program = argv.front();
  int fds[2];
  if (pipe(fds) != 0) {
    *error = "pipe failed";
    return nullptr;
  }
  // The server picks a free display number itself and writes it to the descriptor.
  argv.insert(argv.end(), {"-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset"});
  auto process = ChildProcess::Start(argv, environment, "/dev/null");
  // With this copy open, read would never see the end of the pipe when the server dies.
  close(fds[1]);
  if (!process) {
    close(fds[0]);
    *error = "cannot start " + program;
    return nullptr;
  }
  std::string number;
  auto end = Clock::now() + kServerStartLimit;
  while (Clock::now() < end && number.find('\n') == std::string::npos) {
    pollfd p{fds[0], POLLIN, 0};
    // Nothing to read yet: give up at once if the server is gone, otherwise wait on until the
    // limit.
    if (poll(&p, 1, 100) <= 0) {
      if (!process->Running()) break;
      continue;
    }
    char chunk[16];
    ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    // The number can come in pieces, so only the newline marks it complete: "9" followed by "9\n"
    // becomes display ":99".
    number.append(chunk, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    *error = program + " did not start (is it installed? scripts/install-deps installs it)";
    return nullptr;
  }
  number.pop_back();
  return std::unique_ptr<XServer>(new XServer(std::move(process), ":" + number));
}

XServer::~XServer() {
  // SIGTERM rather than SIGKILL lets the server remove its lock file and socket; the wait gives it
  // time to do so.
  process_->Signal(SIGTERM);
  process_->WaitExit(std::chrono::duration_cast<std::chrono::milliseconds>(kStopLimit));
}

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  // Xlib's own handler ends the process on an X error. The handler is shared by the whole process,
  // so this covers other connections too.
  XSetErrorHandler(IgnoreXErrors);
}

XClient::~XClient() {
  if (display_) XCloseDisplay(X(display_));
}

unsigned long XClient::Root() const { return DefaultRootWindow(X(display_)); }

// On failure the result is empty and the size 0x0; the size is set only once the pixels are there.
std::vector<Rgb> XClient::Capture(unsigned long window, int* width, int* height) {
  XWindowAttributes attributes{};
  *width = *height = 0;
  if (!XGetWindowAttributes(X(display_), window, &attributes)) return {};
  std::vector<Rgb> pixels = Capture(window, Area{0, 0, attributes.width, attributes.height});
  if (pixels.empty()) return {};
  *width = attributes.width;
  *height = attributes.height;
  return pixels;
}

std::vector<Rgb> XClient::Capture(unsigned long window, const Area& area) {
  // The server refuses an area that reaches outside the window, or a window that is not viewable;
  // the image is then null and the result empty.
  XImage* image = XGetImage(X(display_), window, area.x, area.y,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<Rgb> pixels;
  pixels.reserve(static_cast<size_t>(area.width) * area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      // Takes red from the high byte and blue from the low one: 0x336699 becomes {51, 102, 153}.
      // This relies on a 24-bit TrueColor visual.
      pixels.push_back(Rgb{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                           static_cast<int>(p & 0xFF)});
    }
  }
  XDestroyImage(image);
  return pixels;
}

// A failed capture has no pixels and so counts as 0, the same as a window where none passes the
// test.
int XClient::CountPixels(unsigned long window, const std::function<bool(const Rgb&)>& test) {
  int width = 0;
  int height = 0;
  return Count(Capture(window, &width, &height), test);
}

int XClient::CountPixels(unsigned long window, const Area& area,
                         const std::function<bool(const Rgb&)>& test) {
  return Count(Capture(window, area), test);
}

unsigned long XClient::CreateWindow(int x, int y, int width, int height) {
  ::Display* d = X(display_);
  Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, BlackPixel(d, 0),
                                      BlackPixel(d, 0));
  return MapRaised(d, window);
}

unsigned long XClient::CreateWindowWithoutBackground(int x, int y, int width, int height) {
  XSetWindowAttributes attributes{};
  // With no background the server paints nothing when the window is mapped, so what was on the
  // screen there stays until someone draws.
  attributes.background_pixmap = None;
  return MapRaised(X(display_), CreateTopLevel(X(display_), Area{x, y, width, height},
                                               CWBackPixmap, &attributes));
}

unsigned long XClient::CreateCoveringWindow(const Area& area, unsigned long rgb) {
  XSetWindowAttributes attributes{};
  attributes.background_pixel = rgb;  // the test servers' visuals are 24-bit TrueColor
  // Keeps a window manager from moving, framing or resizing the window, so that it covers exactly
  // the area asked for.
  attributes.override_redirect = True;
  return MapRaised(X(display_),
                   CreateTopLevel(X(display_), area, CWBackPixel | CWOverrideRedirect, &attributes));
}

void XClient::ResizeWindow(unsigned long window, int width, int height) {
  XResizeWindow(X(display_), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(X(display_), False);
}

void XClient::DestroyWindow(unsigned long window) {
  XDestroyWindow(X(display_), window);
  XSync(X(display_), False);
}

void XClient::WindowSize(unsigned long window, int* width, int* height) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(X(display_), window, &attributes);
  *width = attributes.width;
  *height = attributes.height;
}

Area XClient::WindowArea(unsigned long window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(X(display_), window, &attributes);
  int x = 0;
  int y = 0;
  Window child;
  // The position in the attributes is relative to the parent, which may be a window manager's
  // frame; translating the window's own corner gives its place on the root.
  XTranslateCoordinates(X(display_), window, Root(), 0, 0, &x, &y, &child);
  return Area{x, y, attributes.width, attributes.height};
}

// Asks as a window manager's close button does, leaving it to the program to close itself, unlike
// DestroyWindow.
void XClient::RequestClose(unsigned long window) {
  ::Display* d = X(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  // Format 32 items are passed to Xlib as longs, even where a long has 64 bits.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(d, window, False, NoEventMask, &event);
  XSync(d, False);
}

// Tries a real grab, which fails while another client holds the keyboard, and gives it back at
// once so that the probe leaves nothing held.
bool XClient::CanGrabKeyboard() {
  ::Display* d = X(display_);
  int result = XGrabKeyboard(d, Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (result == GrabSuccess) XUngrabKeyboard(d, CurrentTime);
  XSync(d, False);
  return result == GrabSuccess;
}

bool XClient::HoldInput() {
  ::Display* d = X(display_);
  // The pointer is tried only once the keyboard is held. Grabs last until ReleaseInput or until
  // this connection closes.
  bool held = XGrabKeyboard(d, Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess &&
              XGrabPointer(d, Root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime) == GrabSuccess;
  XSync(d, False);
  return held;
}

void XClient::ReleaseInput() {
  ::Display* d = X(display_);
  XUngrabKeyboard(d, CurrentTime);
  XUngrabPointer(d, CurrentTime);
  XSync(d, False);
}

void XClient::PointerPosition(int* x, int* y) {
  Window root;
  Window child;
  int wx;
  int wy;
  unsigned mask;
  XQueryPointer(X(display_), Root(), &root, &child, x, y, &wx, &wy, &mask);
}

// Sees only direct children of the root; a window inside a window manager's frame needs
// FindWindowNamed. Returns 0 when the time runs out.
unsigned long XClient::AwaitWindow(const std::string& title, std::chrono::milliseconds timeout) {
  unsigned long found = 0;
  WaitUntil([&] {
    for (auto& [window, name] : MappedTopLevelWindows()) {
      // The search goes on after a match, and the tree is listed from bottom to top, so of several
      // windows with this title the topmost is returned.
      if (name == title) found = window;
    }
    return found != 0;
  }, timeout);
  return found;
}

// Reads the property that a window manager keeps on the root; 0 when it is not set.
unsigned long XClient::ActiveWindow() {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  unsigned long active = 0;
  if (XGetWindowProperty(X(display_), Root(), XInternAtom(X(display_), "_NET_ACTIVE_WINDOW", False),
                         0, 1, False, AnyPropertyType, &type, &format, &count, &left,
                         &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    // Xlib delivers format 32 data as an array of longs, the size of a Window, whatever the width
    // on the wire.
    active = *reinterpret_cast<Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return active;
}

std::vector<std::pair<unsigned long, std::string>> XClient::MappedTopLevelWindows() {
  std::vector<std::pair<unsigned long, std::string>> result;
  Window root;
  Window parent;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(X(display_), Root(), &root, &parent, &children, &count)) return result;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    // A window may vanish between the listing and this question; it is left out and the rest still
    // count.
    if (!XGetWindowAttributes(X(display_), children[i], &attributes)) continue;
    if (attributes.map_state != IsViewable) continue;
    char* name = nullptr;
    std::string title;
    if (XFetchName(X(display_), children[i], &name) && name) {
      title = name;
      XFree(name);
    }
    // Windows without a name are kept, with an empty title, so the size of the result is the
    // number of mapped windows.
    result.emplace_back(children[i], title);
  }
  if (children) XFree(children);
  return result;
}

namespace {

// Searches depth first, testing a window before its children. Unlike MappedTopLevelWindows it does
// not ask whether a window is mapped.
unsigned long FindNamedBelow(::Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    bool found = title == name;
    XFree(name);
    if (found) return window;
  }
  Window root;
  Window parent;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  unsigned long found = 0;
  // The first match ends the loop here and in each caller above, as 0 stands for not found.
  for (unsigned i = 0; i < count && found == 0; ++i) found = FindNamedBelow(display, children[i], title);
  if (children) XFree(children);
  return found;
}

}  // namespace

unsigned long XClient::FindWindowNamed(const std::string& title) {
  return FindNamedBelow(X(display_), Root(), title);
}

}  // namespace nightfog_test
