// The monitors of an X screen, as RandR or Xinerama report them: the saver covers the
// primary one and blanks the others.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace win16::x11 {

struct Monitor {
  int x = 0, y = 0, width = 0, height = 0;  // on the root window
};

// Primary first. RandR's monitors, or Xinerama's screens where those describe more
// (a nested server with +xinerama reports one RandR monitor for all of them); the
// whole screen when neither extension answers.
std::vector<Monitor> QueryMonitors(::Display* display);

// Asks the server to report changes of the screen's size and of its outputs; RandR's
// first event type, or -1 without RandR.
int WatchMonitors(::Display* display);
// True for an event that reports such a change (eventBase: what WatchMonitors gave);
// Xlib's idea of the screen size follows it.
bool TakeMonitorChange(XEvent& event, int eventBase);

bool SameMonitors(const std::vector<Monitor>& a, const std::vector<Monitor>& b);

}  // namespace win16::x11
