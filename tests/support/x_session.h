// What the desktop tests need of a real X server: an Xvfb (or an Xephyr nested in one)
// of their own on a free display number, a client that reads pixels and makes windows,
// and short commands (xdotool) run to their end within a time limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace nightfog_test {

// Runs a short command to its end; false if it failed or took longer than timeout.
bool RunCommand(const std::vector<std::string>& argv, const std::string& display,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));

class XServer {
 public:
  // An Xvfb with a black root window. Null, with the reason in *error, when Xvfb is
  // missing or does not come up.
  static std::unique_ptr<XServer> Start(int width, int height, std::string* error, int depth = 24);
  // An Xephyr shown on the host display, with one screen per size ("1280x720") that
  // Xinerama joins side by side, and the classic stipple on its root window.
  static std::unique_ptr<XServer> StartNested(const std::string& host,
                                              const std::vector<std::string>& screens,
                                              std::string* error);
  // An Xephyr of one screen of that size that RandR may resize (xrandr -s).
  static std::unique_ptr<XServer> StartResizable(const std::string& host, const std::string& size,
                                                 std::string* error);
  ~XServer();

  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }

 private:
  XServer(std::unique_ptr<ChildProcess> process, std::string name)
      : process_(std::move(process)), name_(std::move(name)) {}
  static std::unique_ptr<XServer> Launch(std::vector<std::string> argv,
                                         const std::vector<std::string>& environment,
                                         std::string* error);

  std::unique_ptr<ChildProcess> process_;
  std::string name_;
};
using XvfbServer = XServer;

struct Area {
  int x, y, width, height;
};

struct Rgb {
  int r, g, b;
  bool IsBlack() const { return r == 0 && g == 0 && b == 0; }
  bool IsWhitish() const { return r >= 200 && g >= 200 && b >= 200; }
};

// For CountPixels: what the saver draws.
inline bool Whitish(const Rgb& p) { return p.IsWhitish(); }

// A test's own connection to the server.
class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Connected() const { return display_ != nullptr; }
  unsigned long Root() const;
  // The window's pixels, row by row (an empty result if the window is gone).
  std::vector<Rgb> Capture(unsigned long window, int* width, int* height);
  int CountPixels(unsigned long window, const std::function<bool(const Rgb&)>& test);
  // The same for a part of the window.
  std::vector<Rgb> Capture(unsigned long window, const Area& area);
  int CountPixels(unsigned long window, const Area& area,
                  const std::function<bool(const Rgb&)>& test);
  unsigned long CreateWindow(int x, int y, int width, int height);
  // A window the server never paints (background None), as the XScreenSaver daemon
  // and its settings tool give hacks: what shows in it is what its program drew.
  unsigned long CreateWindowWithoutBackground(int x, int y, int width, int height);
  // An override-redirect window filled with one colour (0xRRGGBB), raised over the rest.
  unsigned long CreateCoveringWindow(const Area& area, unsigned long rgb);
  void ResizeWindow(unsigned long window, int width, int height);
  void DestroyWindow(unsigned long window);
  void PointerPosition(int* x, int* y);
  // The top-level windows of other clients that are mapped, with their titles.
  std::vector<std::pair<unsigned long, std::string>> MappedTopLevelWindows();
  // The window the window manager says is active (_NET_ACTIVE_WINDOW; 0 for none).
  unsigned long ActiveWindow();
  // Waits for a mapped top-level window with that title; 0 if none came in time.
  unsigned long AwaitWindow(const std::string& title, std::chrono::milliseconds timeout);
  void WindowSize(unsigned long window, int* width, int* height);
  // A window with that title anywhere in the tree (a window manager's frame holds the
  // client's); 0 if none.
  unsigned long FindWindowNamed(const std::string& title);
  // Where the window is on the screen (in root window coordinates).
  Area WindowArea(unsigned long window);
  // What a window manager does when the user closes a window.
  void RequestClose(unsigned long window);
  // False while another client holds the keyboard grab.
  bool CanGrabKeyboard();
  // Holds keyboard and mouse, as a menu that is open does; false if another client has them.
  bool HoldInput();
  void ReleaseInput();

 private:
  void* display_;  // Xlib Display*
};

// Waits until the window's pixels have changed `changes` times from what they were at the
// call (a program's new frames, say); false if they did not within timeout.
bool AwaitNewPictures(XClient& client, unsigned long window, int changes,
                      std::chrono::milliseconds timeout);
// The same for a part of the window.
bool AwaitNewPictures(XClient& client, unsigned long window, const Area& area, int changes,
                      std::chrono::milliseconds timeout);

}  // namespace nightfog_test
