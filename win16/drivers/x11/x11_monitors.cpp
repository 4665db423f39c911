/*
 * Lists the monitors of an X screen and tells when that list may have changed. QueryMonitors asks
 * RandR and Xinerama, takes the fuller answer and falls back to the whole screen, so its result is
 * never empty. WatchMonitors subscribes to changes and returns the event base by which
 * TakeMonitorChange knows their events; SameMonitors then compares an old list with a new one.
 */
#include "win16/drivers/x11/x11_monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace win16::x11 {
namespace {

std::vector<Monitor> RandrMonitors(::Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  std::vector<Monitor> monitors;
  // XRRGetMonitors needs RandR 1.5: a server at 1.4 gives an empty list here.
  if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 5)) {
    return monitors;
  }
  int count = 0;
  XRRMonitorInfo* info = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (!info) return monitors;
  for (int i = 0; i < count; ++i) {
    Monitor m{info[i].x, info[i].y, info[i].width, info[i].height};
    if (info[i].primary) {
      // The primary moves to the front and the rest keep their order: A, B (primary), C becomes B,
      // A, C.
      monitors.insert(monitors.begin(), m);
    } else {
      monitors.push_back(m);
    }
  }
  XRRFreeMonitors(info);
  return monitors;
}

std::vector<Monitor> XineramaMonitors(::Display* display) {
  std::vector<Monitor> monitors;
  int eventBase = 0;
  int errorBase = 0;
  if (!XineramaQueryExtension(display, &eventBase, &errorBase) || !XineramaIsActive(display)) {
    return monitors;
  }
  int count = 0;
  XineramaScreenInfo* info = XineramaQueryScreens(display, &count);
  if (!info) return monitors;
  for (int i = 0; i < count; ++i) {
    monitors.push_back(Monitor{info[i].x_org, info[i].y_org, info[i].width, info[i].height});
  }
  XFree(info);
  return monitors;
}

}  // namespace

std::vector<Monitor> QueryMonitors(::Display* display) {
  std::vector<Monitor> monitors = RandrMonitors(display);
  std::vector<Monitor> screens = XineramaMonitors(display);
  // On a tie RandR's list stays, as only that one is sorted by primary.
  if (screens.size() > monitors.size()) monitors = std::move(screens);
  auto empty = [](const Monitor& m) { return m.width <= 0 || m.height <= 0; };
  monitors.erase(std::remove_if(monitors.begin(), monitors.end(), empty), monitors.end());
  if (monitors.empty()) {
    int screen = DefaultScreen(display);
    monitors.push_back(Monitor{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
  }
  return monitors;
}

int WatchMonitors(::Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase)) return -1;
  XRRSelectInput(display, DefaultRootWindow(display),
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  return eventBase;
}

bool TakeMonitorChange(XEvent& event, int eventBase) {
  if (eventBase < 0) return false;
  // Output and CRTC changes both arrive as RRNotify, so two types cover the three masks.
  if (event.type != eventBase + RRScreenChangeNotify && event.type != eventBase + RRNotify) {
    return false;
  }
  // After a screen change this renews the size DisplayWidth and DisplayHeight give, which
  // QueryMonitors falls back on.
  XRRUpdateConfiguration(&event);
  return true;
}

// Order counts too: the same monitors with another one first compare as different.
bool SameMonitors(const std::vector<Monitor>& a, const std::vector<Monitor>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Monitor& m, const Monitor& n) {
    return m.x == n.x && m.y == n.y && m.width == n.width && m.height == n.height;
  });
}

}  // namespace win16::x11
