// The least an X client can do to show nightfog's frames: reads the GDI trace that
// nightfog-scene prints and replays it on the root window at the saver's frame
// interval, erasing each frame by drawing the one before in black, one request per kind
// and colour. bench/compare_rocks.sh runs it beside nightfog to measure how far the
// saver's own work is from this limit.
//
//   replay_client TRACE [INTERVAL_MS]     (default 50; loops over the trace's frames)
//
// Ends on SIGTERM or SIGINT and prints "frames N" on standard error.
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <time.h>

namespace {

struct Frame {
  std::vector<XSegment> segments;
  std::vector<XPoint> points;
};

volatile std::sig_atomic_t stopping = 0;

void Stop(int) { stopping = 1; }

// The next number of a trace line, from *at on.
short NextNumber(const char** at) {
  char* end = nullptr;
  const long value = std::strtol(*at, &end, 10);
  *at = end;
  return static_cast<short>(value);
}

std::vector<Frame> ReadTrace(const char* path) {
  std::vector<Frame> frames;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const char* at = line.c_str();
    if (line.rfind("Rectangle", 0) == 0) {
      frames.emplace_back();
    } else if (frames.empty()) {
      continue;
    } else if (line.rfind("SetPixel ", 0) == 0) {
      at += 9;
      const short x = NextNumber(&at);
      const short y = NextNumber(&at);
      frames.back().points.push_back(XPoint{x, y});
    } else if (line.rfind("Polyline ", 0) == 0) {
      at += 9;
      const int count = NextNumber(&at);
      short lastX = 0, lastY = 0;
      for (int i = 0; i < count; ++i) {
        const short x = NextNumber(&at);
        const short y = NextNumber(&at);
        if (i > 0) frames.back().segments.push_back(XSegment{lastX, lastY, x, y});
        lastX = x;
        lastY = y;
      }
    }
  }
  return frames;
}

void Draw(Display* x, Window root, GC gc, const Frame& frame) {
  if (!frame.segments.empty()) {
    XDrawSegments(x, root, gc, const_cast<XSegment*>(frame.segments.data()),
                  static_cast<int>(frame.segments.size()));
  }
  if (!frame.points.empty()) {
    XDrawPoints(x, root, gc, const_cast<XPoint*>(frame.points.data()),
                static_cast<int>(frame.points.size()), CoordModeOrigin);
  }
}

void AddMs(timespec* t, long ms) {
  t->tv_nsec += ms * 1000000L;
  while (t->tv_nsec >= 1000000000L) {
    t->tv_nsec -= 1000000000L;
    ++t->tv_sec;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: replay_client TRACE [INTERVAL_MS]\n");
    return 2;
  }
  const long interval = argc == 3 ? std::atol(argv[2]) : 50;
  const std::vector<Frame> frames = ReadTrace(argv[1]);
  if (frames.empty() || interval <= 0) {
    std::fprintf(stderr, "replay_client: no frames in %s\n", argv[1]);
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (!x) {
    std::fprintf(stderr, "replay_client: cannot open the display\n");
    return 2;
  }
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);
  const Window root = DefaultRootWindow(x);
  GC white = XCreateGC(x, root, 0, nullptr);
  GC black = XCreateGC(x, root, 0, nullptr);
  XSetForeground(x, white, WhitePixel(x, DefaultScreen(x)));
  XSetForeground(x, black, BlackPixel(x, DefaultScreen(x)));
  XSetWindowBackground(x, root, BlackPixel(x, DefaultScreen(x)));
  XClearWindow(x, root);

  timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  long shown = 0;
  const Frame* previous = nullptr;
  while (!stopping) {
    AddMs(&next, interval);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    if (stopping) break;
    const Frame& frame = frames[static_cast<size_t>(shown) % frames.size()];
    if (previous) Draw(x, root, black, *previous);
    Draw(x, root, white, frame);
    XFlush(x);
    previous = &frame;
    ++shown;
  }
  std::fprintf(stderr, "frames %ld\n", shown);
  XCloseDisplay(x);
  return 0;
}
