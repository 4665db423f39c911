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
#include <sstream>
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

std::vector<Frame> ReadTrace(const char* path) {
  std::vector<Frame> frames;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string call;
    words >> call;
    if (call == "Rectangle") {
      frames.emplace_back();
    } else if (frames.empty()) {
      continue;
    } else if (call == "SetPixel") {
      int x = 0, y = 0;
      words >> x >> y;
      frames.back().points.push_back(XPoint{static_cast<short>(x), static_cast<short>(y)});
    } else if (call == "Polyline") {
      int count = 0;
      words >> count;
      std::vector<XPoint> line_points(static_cast<size_t>(count));
      for (XPoint& p : line_points) {
        int x = 0, y = 0;
        words >> x >> y;
        p = XPoint{static_cast<short>(x), static_cast<short>(y)};
      }
      for (size_t i = 1; i < line_points.size(); ++i) {
        frames.back().segments.push_back(XSegment{line_points[i - 1].x, line_points[i - 1].y,
                                                  line_points[i].x, line_points[i].y});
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
