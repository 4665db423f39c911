// Start-up to the first lit pixel: starts the program given on the command line (on the
// X server of $DISPLAY) and polls the root window until any pixel of it is not black;
// prints the microseconds from the start to that moment, then ends the program.
//
//   bench_first_pixel PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr auto kGiveUp = std::chrono::seconds(10);

bool AnyLit(Display* x, Window root, int width, int height) {
  XImage* image = XGetImage(x, root, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool lit = false;
  for (int y = 0; y < height && !lit; ++y) {
    for (int col = 0; col < width && !lit; ++col) lit = (XGetPixel(image, col, y) & 0xFFFFFF) != 0;
  }
  XDestroyImage(image);
  return lit;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_first_pixel PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    std::fprintf(stderr, "bench_first_pixel: cannot open the display\n");
    return 2;
  }
  Window root = DefaultRootWindow(x);
  int width = DisplayWidth(x, DefaultScreen(x));
  int height = DisplayHeight(x, DefaultScreen(x));
  // The root must start black, as a fresh -br Xvfb has it.
  if (AnyLit(x, root, width, height)) {
    std::fprintf(stderr, "bench_first_pixel: the root is not black to begin with\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  bool lit = false;
  while (!lit && std::chrono::steady_clock::now() - start < kGiveUp) lit = AnyLit(x, root, width, height);
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(x);
  if (!lit) {
    std::fprintf(stderr, "bench_first_pixel: nothing lit within %lld s\n",
                 static_cast<long long>(kGiveUp.count()));
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(took.count()));
  return 0;
}
