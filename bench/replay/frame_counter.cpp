// Counts the frames any program draws on the root window, from outside: the DAMAGE
// extension reports every change, and the changes of one frame come in one burst, far
// apart from the next frame's. Used by bench/compare_rocks.sh to compare frame rates of
// programs that do not report their own.
//
//   frame_counter SECONDS     prints the frames per second seen over that time
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Changes closer together than this belong to one frame.
constexpr double kBurstGapMs = 10.0;

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc == 2 ? std::atof(argv[1]) : 0.0;
  if (seconds <= 0.0) {
    std::fprintf(stderr, "usage: frame_counter SECONDS\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  int eventBase = 0, errorBase = 0;
  if (!x || !XDamageQueryExtension(x, &eventBase, &errorBase)) {
    std::fprintf(stderr, "frame_counter: no display with the DAMAGE extension\n");
    return 2;
  }
  const Damage damage = XDamageCreate(x, DefaultRootWindow(x), XDamageReportNonEmpty);
  XFlush(x);
  const double start = NowMs();
  const double end = start + seconds * 1000.0;
  double lastChange = -1e9;
  long frames = 0;
  for (double now = start; now < end; now = NowMs()) {
    while (XPending(x)) {
      XEvent event;
      XNextEvent(x, &event);
      if (event.type != eventBase + XDamageNotify) continue;
      const double at = NowMs();
      if (at - lastChange > kBurstGapMs) ++frames;
      lastChange = at;
      XDamageSubtract(x, damage, None, None);
    }
    pollfd fd{ConnectionNumber(x), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(end - now) + 1);
  }
  std::printf("%.2f\n", static_cast<double>(frames) / seconds);
  XCloseDisplay(x);
  return 0;
}
